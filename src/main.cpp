// The velmora binary: hands the command line to the host with the game's module table.
#include "game_modules.h"
#include "packing/auto_player.h"
#include "platform/host/host.h"

int main(int argc, char** argv) {
    return velmora::runHost(argc, argv, velmora::HostSetup{
        .modules = velmora::gameModules(),
        .autoplay = velmora::startAutoplay,
    });
}
