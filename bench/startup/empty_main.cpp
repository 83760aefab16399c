// The floor of start-up: a `main` that does nothing, linked with exactly the shared libraries the
// game binary needs (link_floor.cmake), so that loading and relocating them is all it costs.
int main() { return 0; }
