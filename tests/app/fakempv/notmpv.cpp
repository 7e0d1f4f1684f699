// Stands in for a broken libmpv install: the right file name, none of the
// functions.
extern "C" int tarvela_not_mpv()
{
    return 0;
}
