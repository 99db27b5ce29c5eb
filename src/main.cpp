// The game's entry point: chooses the platform backends and runs the
// application object.
int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    return 0;
}
