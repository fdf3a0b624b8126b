/*
 * Runs the command line on the standard streams and turns an escaping exception into a message and
 * exit code 1.
 */
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli_core.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    try {
        return durnell_cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "durnell-cli: " << e.what() << "\n";
        return 1;
    }
}
