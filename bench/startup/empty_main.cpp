// The floor of start-up: a `main` that does nothing, linked with every library the game binary
// links (shared ones kept even though unused), so that loading and relocating them is all it costs.
int main() { return 0; }
