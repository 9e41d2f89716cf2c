// Program entry. The device, the application and the frame loop arrive with the
// engine device; until then the program starts and ends cleanly.

int main()
{
    return 0;
}
