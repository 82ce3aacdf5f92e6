// The explorer's recordings for a corpus of texts, built natively against the
// library that an explorer module records: with g++ 12 and libstdc++ 12 for
// explorer_libstdcxx.wasm, with Clang 19 and libc++ 19 for explorer.wasm.
// compare_explorer.mjs runs the module on the same corpus and holds the two
// to each other, line by line: one line a run, for every text, container,
// element and middle.
//
//   explorer_dump [--stacks] <corpus.txt>
//
// The corpus has one text a line, in UTF-8. A line: the text's number, the
// container, the element, the middle, the status, the run record's fields,
// the steps (kind,target,source,value;...), and an FNV-1a hash of the states,
// the rotation and the copy, each as the first length code points of its row.
//
// With --stacks, it prints instead the call stack of every step, as glibc's
// backtrace() takes it where the recorder traces the step
// (explorer_trace.hpp), for compare_explorer_lines.mjs to symbolise and hold
// to the module's: "stack <id> <address>...", innermost first, once for each
// stack, each address one byte into the call that it returns from; and
// "run <text> <container> <element> <middle> <id>...", a stack a step. Built
// with -O0 -g for that, so that each of the library's frames is a frame.
#include "explorer_abi.hpp"
#include "explorer_library.hpp"
#include "explorer_recorder.hpp"
#include "explorer_trace.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <execinfo.h>

namespace {

// The code points of a line of valid UTF-8, as the corpus is.
std::vector<char32_t> decode(const std::string& line)
{
    std::vector<char32_t> text;
    for (std::size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        std::size_t length = 1;
        char32_t code = lead;
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07U;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0FU;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1FU;
        }
        for (std::size_t next = 1; next < length && at + next < line.size(); ++next) {
            code = (code << 6U) | (static_cast<unsigned char>(line[at + next]) & 0x3FU);
        }
        text.push_back(code);
        at += length;
    }
    return text;
}

class fnv1a {
public:
    void add(std::uint32_t word) noexcept
    {
        for (unsigned byte = 0; byte < 4; ++byte) {
            hash_ ^= (word >> (8 * byte)) & 0xFFU;
            hash_ *= prime;
        }
    }
    [[nodiscard]] std::uint32_t value() const noexcept
    {
        return hash_;
    }

private:
    static constexpr std::uint32_t prime = 16777619;
    std::uint32_t hash_ = 2166136261;
};

void add_row(fnv1a& hash, const rotate_explorer::text_row& row, std::size_t length)
{
    for (const char32_t code : std::span(row).first(length)) {
        hash.add(code);
    }
}

void print_line(std::size_t number, std::uint32_t container, std::uint32_t element,
                std::size_t middle, rotate_explorer::status status, std::size_t length,
                const rotate_explorer::results& out)
{
    const rotate_explorer::run_record& record = out.record;
    std::cout << number << ' ' << container << ' ' << element << ' ' << middle << ' '
              << static_cast<unsigned>(status);
    for (const std::uint32_t field :
         {record.agrees, record.returned, record.real_returned, record.method, record.cycles,
          record.step_count, record.writes, record.temporary_moves, record.swaps, record.copies,
          record.moves, record.restored, record.ranges_first, record.ranges_last,
          record.copy_unchanged}) {
        std::cout << ' ' << field;
    }
    std::cout << ' ';
    fnv1a hash;
    for (std::size_t k = 0; k < record.step_count; ++k) {
        const rotate_explorer::step& entry = out.steps.at(k);
        std::cout << entry.kind << ',' << entry.target << ',' << entry.source << ',' << entry.value
                  << ';';
        add_row(hash, out.states.at(k), length);
    }
    add_row(hash, out.rotated, length);
    add_row(hash, out.copied, length);
    std::cout << ' ' << hash.value() << '\n';
}

// The stacks of one run's steps, as the recorder traces them, each named by
// a number that stands for it in the output from its first step on.
class stack_log {
public:
    void start_run()
    {
        steps_.clear();
    }
    void trace(std::size_t step)
    {
        std::array<void*, depth> frames{};
        const int taken = backtrace(frames.data(), static_cast<int>(depth));
        std::vector<std::uintptr_t> stack;
        for (void* frame : std::span(frames).first(static_cast<std::size_t>(taken))) {
            // A return address is the instruction after the call: one byte
            // back is inside the call, whose line the symboliser should name.
            stack.push_back(std::bit_cast<std::uintptr_t>(frame) - 1);
        }
        const auto [entry, added] = ids_.try_emplace(stack, ids_.size());
        if (added) {
            std::cout << "stack " << entry->second << std::hex;
            for (const std::uintptr_t address : stack) {
                std::cout << " 0x" << address;
            }
            std::cout << std::dec << '\n';
        }
        if (step != steps_.size()) {
            std::cerr << "explorer_dump: step " << step << " traced as step " << steps_.size()
                      << '\n';
        }
        steps_.push_back(entry->second);
    }
    void print_run(std::size_t number, std::uint32_t container, std::uint32_t element,
                   std::size_t middle) const
    {
        std::cout << "run " << number << ' ' << container << ' ' << element << ' ' << middle;
        for (const std::size_t stack_id : steps_) {
            std::cout << ' ' << stack_id;
        }
        std::cout << '\n';
    }

private:
    static constexpr std::size_t depth = 64;
    std::map<std::vector<std::uintptr_t>, std::size_t> ids_;
    std::vector<std::size_t> steps_;
};

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
stack_log stacks;

} // namespace

int main(int argc, char** argv)
{
    std::span arguments(argv, static_cast<std::size_t>(argc));
    const bool with_stacks = arguments.size() == 3 && std::string_view(arguments[1]) == "--stacks";
    if (with_stacks) {
        arguments = arguments.subspan(1);
    }
    if (arguments.size() != 2) {
        std::cerr << "usage: explorer_dump [--stacks] <corpus.txt>\n";
        return 2;
    }
    std::ifstream corpus(arguments[1]);
    if (!corpus) {
        std::cerr << "explorer_dump: cannot read " << arguments[1] << '\n';
        return 1;
    }
    if (with_stacks) {
        rotate_explorer::native_step_trace = [](std::size_t step) { stacks.trace(step); };
    }
    // Static: too large for the stack.
    static rotate_explorer::results out;
    std::string line;
    for (std::size_t number = 0; std::getline(corpus, line); ++number) {
        const std::vector<char32_t> text = decode(line);
        for (std::uint32_t container = 0; container < 3; ++container) {
            for (std::uint32_t element = 0; element < 2; ++element) {
                for (std::size_t middle = 0; middle <= text.size(); ++middle) {
                    stacks.start_run();
                    const rotate_explorer::status status =
                        rotate_explorer::run<rotate_explorer::recorded_library>(
                            {.text = text,
                             .middle = middle,
                             .container = container,
                             .element = element},
                            out);
                    if (with_stacks) {
                        stacks.print_run(number, container, element, middle);
                    } else {
                        print_line(number, container, element, middle, status, text.size(), out);
                    }
                }
            }
        }
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
