/* The sample library: only its version resource matters. */
__declspec(dllexport) int sample(void)
{
    return 1;
}
