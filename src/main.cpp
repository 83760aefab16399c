// The velmora binary: hands the command line to the host with the game's registration.
#include "game_types.h"
#include "packing/auto_player.h"
#include "platform/host/host.h"

int main(int argc, char** argv) {
    return velmora::runHost(argc, argv, velmora::HostSetup{
        .registerTypes = velmora::registerGameTypes,
        .install = velmora::installGame,
        .autoplay = velmora::startAutoplay,
    });
}
