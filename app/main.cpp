// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the whole run lives with the windows it creates.
#include "app/app_windows.h"

int main(int argc, char* argv[])
{
    return mirelda::runMirelda(argc, argv);
}
