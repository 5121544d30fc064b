/* The sample program: only its version resource matters. */
int main(void)
{
    return 0;
}
