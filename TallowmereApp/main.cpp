// The desktop application's entry point; the start-up order lives in AppDelegate.
#include "shell/AppDelegate.h"

int main(int argc, char** argv)
{
    return AppDelegate::main(argc, argv);
}
