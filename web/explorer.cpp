// The page's explorer: libc++'s own std::rotate, std::rotate_copy and
// std::ranges::rotate, compiled to WebAssembly, run on a text that the page
// hands over one code point per element.
//
// The page writes the text into the buffer that explorer_input() points to
// and calls explorer_run(length, middle); the results are then in the
// buffers and the record that the other functions point to. Nothing here
// reimplements the algorithms: each call is the standard library's.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace {

// Every copy, move and swap of an element, as the algorithm makes them.
struct operation_counts {
    std::uint32_t copies = 0;
    std::uint32_t moves = 0;
    std::uint32_t swaps = 0;
};
operation_counts counts;

// A code point that counts what is done to it. It is not trivially movable,
// which is what lets it count, and so libc++ may rotate it by another method
// than it would rotate a char: the counts are this type's.
class counted {
public:
    explicit counted(char32_t value) noexcept : value_(value)
    {
    }
    counted(const counted& other) noexcept : value_(other.value_)
    {
        ++counts.copies;
    }
    counted(counted&& other) noexcept : value_(other.value_)
    {
        ++counts.moves;
    }
    counted& operator=(const counted& other) noexcept
    {
        value_ = other.value_;
        ++counts.copies;
        return *this;
    }
    counted& operator=(counted&& other) noexcept
    {
        value_ = other.value_;
        ++counts.moves;
        return *this;
    }
    ~counted() = default;

    // Found by std::iter_swap and std::ranges::iter_swap through
    // argument-dependent lookup, so that a swap counts as one swap and not
    // as the three moves of the generic std::swap.
    friend void swap(counted& left, counted& right) noexcept
    {
        std::swap(left.value_, right.value_);
        ++counts.swaps;
    }

    [[nodiscard]] char32_t value() const noexcept
    {
        return value_;
    }

private:
    char32_t value_;
};

constexpr std::size_t capacity = 256;

std::array<char32_t, capacity> input{};
std::array<char32_t, capacity> rotated{};
std::array<char32_t, capacity> copied{};

// What explorer_run found, in the order that the page reads it.
struct run_record {
    std::uint32_t returned = 0;     // std::rotate's result, as an index
    std::uint32_t copies = 0;       // element copies std::rotate made
    std::uint32_t moves = 0;        // element moves std::rotate made
    std::uint32_t swaps = 0;        // element swaps std::rotate made
    std::uint32_t restored = 0;     // 1 if rotating back at the result restored the input
    std::uint32_t ranges_first = 0; // std::ranges::rotate's subrange, as indexes
    std::uint32_t ranges_last = 0;
    std::uint32_t copy_unchanged = 0; // 1 if std::rotate_copy left its source as it was
};
run_record record;

std::vector<counted> elements_of(std::size_t length)
{
    std::vector<counted> elements;
    elements.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        elements.emplace_back(input.at(i));
    }
    return elements;
}

bool holds(const std::vector<counted>& elements, const std::array<char32_t, capacity>& text)
{
    return std::equal(
        elements.begin(), elements.end(), text.begin(),
        [](const counted& element, char32_t code_point) { return element.value() == code_point; });
}

std::uint32_t index_of(std::ptrdiff_t offset)
{
    return static_cast<std::uint32_t>(offset);
}

} // namespace

extern "C" {

__attribute__((export_name("explorer_capacity"))) std::uint32_t explorer_capacity()
{
    return capacity;
}
__attribute__((export_name("explorer_input"))) char32_t* explorer_input()
{
    return input.data();
}
__attribute__((export_name("explorer_rotated"))) const char32_t* explorer_rotated()
{
    return rotated.data();
}
__attribute__((export_name("explorer_copied"))) const char32_t* explorer_copied()
{
    return copied.data();
}
__attribute__((export_name("explorer_record"))) const run_record* explorer_record()
{
    return &record;
}

// 0 when it ran; 1 when length is over the capacity; 2 when middle is past
// the end: the preconditions of std::rotate, checked before it is called.
__attribute__((export_name("explorer_run"))) std::uint32_t explorer_run(std::uint32_t length,
                                                                        std::uint32_t middle)
{
    if (length > capacity) {
        return 1;
    }
    if (middle > length) {
        return 2;
    }
    record = run_record{};
    const auto offset = static_cast<std::ptrdiff_t>(middle);

    // std::rotate on the elements themselves, counting what it does.
    std::vector<counted> elements = elements_of(length);
    counts = operation_counts{};
    const auto result = std::rotate(elements.begin(), elements.begin() + offset, elements.end());
    record.copies = counts.copies;
    record.moves = counts.moves;
    record.swaps = counts.swaps;
    record.returned = index_of(result - elements.begin());
    std::transform(elements.begin(), elements.end(), rotated.begin(),
                   [](const counted& element) { return element.value(); });

    // The result is where the old first element now stands: rotating there
    // turns the range back.
    std::rotate(elements.begin(), result, elements.end());
    record.restored = holds(elements, input) ? 1 : 0;

    // std::rotate_copy writes the rotation elsewhere and leaves its source alone.
    const std::vector<counted> source = elements_of(length);
    std::vector<counted> destination;
    destination.reserve(length);
    std::rotate_copy(source.begin(), source.begin() + offset, source.end(),
                     std::back_inserter(destination));
    std::transform(destination.begin(), destination.end(), copied.begin(),
                   [](const counted& element) { return element.value(); });
    record.copy_unchanged = holds(source, input) ? 1 : 0;

    // std::ranges::rotate returns the subrange from the old first element to the end.
    std::vector<counted> range = elements_of(length);
    const auto tail = std::ranges::rotate(range, range.begin() + offset);
    record.ranges_first = index_of(tail.begin() - range.begin());
    record.ranges_last = index_of(tail.end() - range.begin());
    return 0;
}

} // extern "C"
