// Runs the game's application object with a script of inputs on the virtual
// clock and writes screenshots of chosen frames.
int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    return 0;
}
