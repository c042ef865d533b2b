// SPDX-License-Identifier: GPL-3.0-or-later
// The program that precompiles the tests' headers for them (tests/CMakeLists.txt); never run.
int main()
{
    return 0;
}
