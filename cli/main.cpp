/*
 * Splits the command line into a verb and its arguments and hands both to the verb's entry in the
 * table, whose result becomes the exit code; a missing or unknown verb gives 2.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/verbs/VerbTable.h"
#include "platform/memory/Heap.h"

int main(int argc, char** argv) {
    // A parse's scan threads allocate file after file.
    qm::platform::GrowHeapsInLargeSteps();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << qm::cli::Usage();
        return 2;
    }
    std::string verb = args.front();
    args.erase(args.begin());
    const qm::cli::Verb* found = qm::cli::FindVerb(qm::cli::Verbs(), verb);
    if (found == nullptr) {
        std::cerr << "quillmark: unknown verb \"" << verb << "\"\n\n" << qm::cli::Usage();
        return 2;
    }
    // argv[0] goes along unresolved.
    return found->run({verb, std::move(args), argv[0]});
}
