// The explorer's recording machinery, for whichever standard library it is
// compiled with: the library's own std::rotate, run through an iterator whose
// reference records every write into the range, every move into or out of a
// temporary and every swap, with the range's contents after each. The same
// text is rotated in a real std::vector, std::list or std::forward_list, and
// the two runs are compared. Nothing here knows a library's methods: each
// library's classifier (explorer_libcxx.hpp, explorer_libstdcxx.hpp) names
// them from the steps, and explorer_library.hpp picks the one for the library
// at hand.
#ifndef ROTATE_DEMO_WEB_EXPLORER_RECORDER_HPP
#define ROTATE_DEMO_WEB_EXPLORER_RECORDER_HPP

#include "explorer_abi.hpp"
#include "explorer_trace.hpp"

#include <algorithm>
#include <array>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <iterator>
#include <list>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace rotate_explorer {

struct operation_counts {
    std::uint32_t copies = 0;
    std::uint32_t moves = 0;
    std::uint32_t swaps = 0;

    friend bool operator==(const operation_counts&, const operation_counts&) = default;
};

// A code point that counts its copies, moves and swaps into the tally it was
// made with. Its assignments are user-provided, so it is not trivially
// move-assignable and not trivial, like std::string: each library rotates it
// by another method than it rotates a char.
class counted {
public:
    counted(char32_t value, operation_counts& tally) noexcept : value_(value), tally_(&tally)
    {
    }
    counted(const counted& other) noexcept : value_(other.value_), tally_(other.tally_)
    {
        ++tally_->copies;
    }
    // A move leaves the source as it was, as a char's does: a recorded state
    // shows the value that is still in the cell.
    counted(counted&& other) noexcept : value_(other.value_), tally_(other.tally_)
    {
        ++tally_->moves;
    }
    counted& operator=(const counted& other) noexcept
    {
        if (this != &other) {
            value_ = other.value_;
        }
        ++tally_->copies;
        return *this;
    }
    counted& operator=(counted&& other) noexcept
    {
        value_ = other.value_;
        ++tally_->moves;
        return *this;
    }
    ~counted() = default;

    // Found through argument-dependent lookup by std::iter_swap, so that a
    // swap counts as one swap and not as the three moves of std::swap.
    friend void swap(counted& left, counted& right) noexcept
    {
        std::swap(left.value_, right.value_);
        ++left.tally_->swaps;
    }

    [[nodiscard]] char32_t value() const noexcept
    {
        return value_;
    }

private:
    char32_t value_;
    operation_counts* tally_;
};

static_assert(std::is_trivially_move_assignable_v<char32_t>);
static_assert(!std::is_trivially_move_assignable_v<counted>);
static_assert(std::is_trivial_v<char32_t> && !std::is_trivial_v<counted>);

[[nodiscard]] inline char32_t code_point(char32_t value) noexcept
{
    return value;
}
[[nodiscard]] inline char32_t code_point(const counted& value) noexcept
{
    return value.value();
}

template <class Value>
[[nodiscard]] Value make_value(char32_t code, operation_counts& tally) noexcept
{
    if constexpr (std::is_same_v<Value, counted>) {
        return counted(code, tally);
    } else {
        return code;
    }
}

template <class Value>
[[nodiscard]] std::vector<Value> values_of(std::span<const char32_t> text, operation_counts& tally)
{
    std::vector<Value> values;
    values.reserve(text.size());
    for (const char32_t code : text) {
        values.push_back(make_value<Value>(code, tally));
    }
    return values;
}

template <class Range>
[[nodiscard]] bool holds(const Range& range, std::span<const char32_t> text)
{
    return std::ranges::equal(range, text, {}, [](const auto& value) { return code_point(value); });
}

template <class Range>
void copy_code_points(const Range& range, text_row& row)
{
    std::ranges::transform(range, row.begin(), [](const auto& value) { return code_point(value); });
}

// The cells that the recorded std::rotate works on: real objects of the value
// type, and the log that each operation on them is written to.
template <class Value>
class recorded_range {
public:
    recorded_range(std::span<const char32_t> text, results& out, operation_counts& tally)
        : cells_(values_of<Value>(text, tally)), out_(&out)
    {
    }

    [[nodiscard]] std::size_t size() const noexcept
    {
        return cells_.size();
    }
    [[nodiscard]] const std::vector<Value>& cells() const noexcept
    {
        return cells_;
    }
    [[nodiscard]] std::size_t step_count() const noexcept
    {
        return step_count_;
    }
    [[nodiscard]] bool overflowed() const noexcept
    {
        return overflowed_;
    }
    // Whether the algorithm took the difference of two iterators: __rotate_gcd
    // measures both groups, __rotate_forward never does.
    [[nodiscard]] bool measured() const noexcept
    {
        return measured_;
    }
    void note_measured() noexcept
    {
        measured_ = true;
    }
    // Whether the algorithm stepped an iterator back: libstdc++'s reversals
    // do, its forward swaps cannot.
    [[nodiscard]] bool stepped_back() const noexcept
    {
        return stepped_back_;
    }
    void note_stepped_back() noexcept
    {
        stepped_back_ = true;
    }

    void write(std::size_t target, std::size_t source)
    {
        cells_[target] = std::move(cells_[source]);
        log(step_kind::write, target, source, code_point(cells_[target]));
    }
    void write(std::size_t target, Value&& temporary)
    {
        cells_[target] = std::move(temporary);
        log(step_kind::write_from_temporary, target, 0, code_point(cells_[target]));
    }
    // The move out of the cell happens as the result is returned, after the
    // snapshot; it leaves the cell as it was (both value types' moves copy),
    // so the snapshot is the range after the step.
    [[nodiscard]] Value load(std::size_t source)
    {
        log(step_kind::load_temporary, 0, source, code_point(cells_[source]));
        return std::move(cells_[source]);
    }
    void swap(std::size_t target, std::size_t source)
    {
        using std::swap;
        swap(cells_[target], cells_[source]);
        log(step_kind::swap, target, source, code_point(cells_[target]));
    }

private:
    void log(step_kind kind, std::size_t target, std::size_t source, char32_t value)
    {
        if (step_count_ == step_capacity) {
            overflowed_ = true;
            return;
        }
        out_->steps.at(step_count_) = step{.kind = static_cast<std::uint32_t>(kind),
                                           .target = static_cast<std::uint32_t>(target),
                                           .source = static_cast<std::uint32_t>(source),
                                           .value = value};
        copy_code_points(cells_, out_->states.at(step_count_));
        trace_step(step_count_);
        ++step_count_;
    }

    std::vector<Value> cells_;
    results* out_;
    std::size_t step_count_ = 0;
    bool overflowed_ = false;
    bool measured_ = false;
    bool stepped_back_ = false;
};

// The reference of the recording iterator: a proxy for one cell. Each of its
// operations does the real operation on the real objects and records it.
// Assignment through a const proxy is what std::indirectly_writable asks for
// (the proxy is a reference, and a const reference still writes through).
template <class Value>
class cell_reference {
public:
    cell_reference(recorded_range<Value>& range, std::size_t index) noexcept
        : range_(&range), index_(index)
    {
    }
    cell_reference(const cell_reference&) noexcept = default;
    cell_reference(cell_reference&&) noexcept = default;
    ~cell_reference() = default;

    // The assignments write through the proxy into its cell, so they are
    // const and return the proxy as const, as std::indirectly_writable asks;
    // assigning a cell to itself is the move of a value into its own cell,
    // which both value types do safely. The move assignment moves the cell's
    // value, not the proxy, which no container holds: whether it is noexcept
    // chooses nothing (clang-tidy asks it only of a build with exceptions,
    // the native ones).
    // NOLINTBEGIN(misc-unconventional-assign-operator,cppcoreguidelines-c-copy-assignment-signature,bugprone-unhandled-self-assignment,cert-oop54-cpp,cppcoreguidelines-noexcept-move-operations,performance-noexcept-move-constructor)

    // *p1 = std::move(*p2): kind 0.
    const cell_reference& operator=(const cell_reference& other) const
    {
        range_->write(index_, other.index_);
        return *this;
    }
    const cell_reference& operator=(cell_reference&& other) const
    {
        range_->write(index_, other.index_);
        return *this;
    }
    // *p = std::move(tmp): kind 1.
    const cell_reference& operator=(Value&& temporary) const
    {
        range_->write(index_, std::move(temporary));
        return *this;
    }
    // NOLINTEND(misc-unconventional-assign-operator,cppcoreguidelines-c-copy-assignment-signature,bugprone-unhandled-self-assignment,cert-oop54-cpp,cppcoreguidelines-noexcept-move-operations,performance-noexcept-move-constructor)

    // value_type tmp = std::move(*p): kind 2. Implicit, as a reference's
    // conversion to its value is.
    operator Value() const
    {
        return range_->load(index_);
    }
    // swap(*a, *b), as std::iter_swap and std::ranges::iter_swap call it: kind 3.
    friend void swap(cell_reference left, cell_reference right)
    {
        left.range_->swap(left.index_, right.index_);
    }

private:
    recorded_range<Value>* range_;
    std::size_t index_;
};

// An iterator over the cells of the category named, with the proxy as its
// reference; std::rotate picks its method from that category and the value type.
template <class Category>
concept bidirectional = std::derived_from<Category, std::bidirectional_iterator_tag>;
template <class Category>
concept random_access = std::derived_from<Category, std::random_access_iterator_tag>;

template <class Category, class Value>
class recording_iterator {
public:
    using iterator_category = Category;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using reference = cell_reference<Value>;
    using pointer = void;

    recording_iterator() = default;
    recording_iterator(recorded_range<Value>& range, difference_type position) noexcept
        : range_(&range), position_(position)
    {
    }

    reference operator*() const noexcept
    {
        return reference(*range_, static_cast<std::size_t>(position_));
    }
    recording_iterator& operator++() noexcept
    {
        ++position_;
        return *this;
    }
    recording_iterator operator++(int) noexcept
    {
        recording_iterator old = *this;
        ++position_;
        return old;
    }
    recording_iterator& operator--() noexcept
        requires bidirectional<Category>
    {
        range_->note_stepped_back();
        --position_;
        return *this;
    }
    recording_iterator operator--(int) noexcept
        requires bidirectional<Category>
    {
        recording_iterator old = *this;
        range_->note_stepped_back();
        --position_;
        return old;
    }
    recording_iterator& operator+=(difference_type offset) noexcept
        requires random_access<Category>
    {
        position_ += offset;
        return *this;
    }
    recording_iterator& operator-=(difference_type offset) noexcept
        requires random_access<Category>
    {
        position_ -= offset;
        return *this;
    }
    reference operator[](difference_type offset) const noexcept
        requires random_access<Category>
    {
        return *(*this + offset);
    }
    friend recording_iterator operator+(recording_iterator moved, difference_type offset) noexcept
        requires random_access<Category>
    {
        return moved += offset;
    }
    friend recording_iterator operator+(difference_type offset, recording_iterator moved) noexcept
        requires random_access<Category>
    {
        return moved += offset;
    }
    friend recording_iterator operator-(recording_iterator moved, difference_type offset) noexcept
        requires random_access<Category>
    {
        return moved -= offset;
    }
    friend difference_type operator-(const recording_iterator& left,
                                     const recording_iterator& right) noexcept
        requires random_access<Category>
    {
        left.range_->note_measured();
        return left.position_ - right.position_;
    }
    friend bool operator==(const recording_iterator& left, const recording_iterator& right) noexcept
    {
        return left.position_ == right.position_;
    }
    friend auto operator<=>(const recording_iterator& left,
                            const recording_iterator& right) noexcept
        requires random_access<Category>
    {
        return std::compare_three_way{}(left.position_, right.position_);
    }

    [[nodiscard]] difference_type position() const noexcept
    {
        return position_;
    }

private:
    recorded_range<Value>* range_ = nullptr;
    difference_type position_ = 0;
};

} // namespace rotate_explorer

// The common reference of a cell's proxy and its value is the value, as for
// std::vector<bool>'s reference and bool: what std::indirectly_readable asks
// of a proxy reference. [meta.trans.other] lets a program specialise it for
// its own types; clang-tidy's cert-dcl58-cpp, which sees libstdc++'s
// declaration of it differently from libc++'s, flags it only there.
// NOLINTBEGIN(cert-dcl58-cpp)
template <class Value, template <class> class ProxyQualifiers,
          template <class> class ValueQualifiers>
struct std::basic_common_reference<rotate_explorer::cell_reference<Value>, Value, ProxyQualifiers,
                                   ValueQualifiers> {
    using type = Value;
};
template <class Value, template <class> class ValueQualifiers,
          template <class> class ProxyQualifiers>
struct std::basic_common_reference<Value, rotate_explorer::cell_reference<Value>, ValueQualifiers,
                                   ProxyQualifiers> {
    using type = Value;
};
// NOLINTEND(cert-dcl58-cpp)

namespace rotate_explorer {

// What the page says: std::ranges::rotate accepts the recording iterators,
// proxies and all, in each category and for each value type.
template <class Iterator>
concept rotatable_by_ranges =
    (std::permutable<Iterator> &&
     std::invocable<decltype(std::ranges::rotate), Iterator, Iterator, Iterator>);
template <class Category>
concept rotatable_for_both = (rotatable_by_ranges<recording_iterator<Category, char32_t>> &&
                              rotatable_by_ranges<recording_iterator<Category, counted>>);
static_assert(rotatable_for_both<std::random_access_iterator_tag>);
static_assert(rotatable_for_both<std::bidirectional_iterator_tag>);
static_assert(rotatable_for_both<std::forward_iterator_tag>);
static_assert(
    std::random_access_iterator<recording_iterator<std::random_access_iterator_tag, char32_t>>);
static_assert(
    std::bidirectional_iterator<recording_iterator<std::bidirectional_iterator_tag, char32_t>> &&
    !std::random_access_iterator<recording_iterator<std::bidirectional_iterator_tag, char32_t>>);
static_assert(
    std::forward_iterator<recording_iterator<std::forward_iterator_tag, char32_t>> &&
    !std::bidirectional_iterator<recording_iterator<std::forward_iterator_tag, char32_t>>);

// What the classic std::rotate reads through std::iterator_traits: the category
// named, the value type, and a reference that is what *it returns (libc++
// asserts this last in _IterOps::__validate_iter_reference; libstdc++ reads
// the category through std::__iterator_category).
template <class Category, class Value, class Iterator = recording_iterator<Category, Value>>
concept classic_traits_fit =
    (std::same_as<typename std::iterator_traits<Iterator>::iterator_category, Category> &&
     std::same_as<typename std::iterator_traits<Iterator>::value_type, Value> &&
     std::same_as<typename std::iterator_traits<Iterator>::reference,
                  decltype(*std::declval<Iterator&>())>);
static_assert(classic_traits_fit<std::random_access_iterator_tag, char32_t> &&
              classic_traits_fit<std::bidirectional_iterator_tag, char32_t> &&
              classic_traits_fit<std::forward_iterator_tag, char32_t> &&
              classic_traits_fit<std::random_access_iterator_tag, counted> &&
              classic_traits_fit<std::bidirectional_iterator_tag, counted> &&
              classic_traits_fit<std::forward_iterator_tag, counted>);

[[nodiscard]] constexpr bool has_kind(const step& entry, step_kind kind) noexcept
{
    return entry.kind == static_cast<std::uint32_t>(kind);
}

template <class Container>
[[nodiscard]] std::uint32_t index_of(const Container& container,
                                     typename Container::const_iterator position)
{
    return static_cast<std::uint32_t>(std::distance(container.begin(), position));
}

// What a library's classifier reads besides the steps: how the algorithm
// moved its iterators, never the category or the value type themselves.
struct traversal {
    std::size_t length = 0;
    bool measured = false;
    bool stepped_back = false;
};

// The method, read from the shape of the steps and the traversal.
struct shape {
    method kind = method::unrecognised;
    std::uint32_t cycles = 0;
};

// The library's std::rotate, recorded, and the same call on real containers:
// Library::classify(steps, traversal) names the method from what was recorded.
template <class Library, class Category, template <class...> class Container, class Value>
void run_with(std::span<const char32_t> text, std::size_t middle, results& out)
{
    using iterator = recording_iterator<Category, Value>;
    run_record& record = out.record;
    record = run_record{};
    const auto offset = static_cast<std::ptrdiff_t>(middle);

    // The library's std::rotate through the recording iterator.
    operation_counts recorded_counts;
    recorded_range<Value> range(text, out, recorded_counts);
    recorded_counts = operation_counts{};
    const iterator recorded_result =
        std::rotate(iterator(range, 0), iterator(range, offset),
                    iterator(range, static_cast<std::ptrdiff_t>(range.size())));
    const operation_counts recorded_after = recorded_counts;

    record.returned = static_cast<std::uint32_t>(recorded_result.position());
    record.step_count = static_cast<std::uint32_t>(range.step_count());
    for (const step& entry : std::span(out.steps).first(range.step_count())) {
        const bool from_temporary = has_kind(entry, step_kind::write_from_temporary);
        record.writes += has_kind(entry, step_kind::write) || from_temporary ? 1U : 0U;
        record.temporary_moves +=
            from_temporary || has_kind(entry, step_kind::load_temporary) ? 1U : 0U;
        record.swaps += has_kind(entry, step_kind::swap) ? 1U : 0U;
    }
    if (range.overflowed()) {
        record.method = static_cast<std::uint32_t>(method::unrecognised);
    } else {
        const shape found = Library::classify(std::span(out.steps).first(range.step_count()),
                                              {.length = text.size(),
                                               .measured = range.measured(),
                                               .stepped_back = range.stepped_back()});
        record.method = static_cast<std::uint32_t>(found.kind);
        record.cycles = found.cycles;
    }
    if constexpr (std::is_same_v<Value, counted>) {
        record.copies = recorded_after.copies;
        record.moves = recorded_after.moves;
    }

    // The same text in a real container, rotated by std::rotate.
    operation_counts real_counts;
    const std::vector<Value> values = values_of<Value>(text, real_counts);
    Container<Value> real(values.begin(), values.end());
    real_counts = operation_counts{};
    const auto real_result = std::rotate(real.begin(), std::next(real.begin(), offset), real.end());
    const operation_counts real_after = real_counts;
    record.real_returned = index_of(real, real_result);
    copy_code_points(real, out.rotated);
    const bool same_state = std::ranges::equal(
        real, range.cells(), {}, [](const Value& value) { return code_point(value); },
        [](const Value& value) { return code_point(value); });
    record.agrees = same_state && record.real_returned == record.returned &&
                            (!std::is_same_v<Value, counted> || real_after == recorded_after)
                        ? 1
                        : 0;

    // The result is where the old first element now stands: rotating there
    // turns the range back.
    std::rotate(real.begin(), real_result, real.end());
    record.restored = holds(real, text) ? 1 : 0;

    // std::rotate_copy writes the rotation elsewhere and leaves its source alone.
    const Container<Value> source(values.begin(), values.end());
    std::vector<Value> destination;
    destination.reserve(text.size());
    std::rotate_copy(source.begin(), std::next(source.begin(), offset), source.end(),
                     std::back_inserter(destination));
    copy_code_points(destination, out.copied);
    record.copy_unchanged = holds(source, text) ? 1 : 0;

    // std::ranges::rotate returns the subrange from the old first element to the end.
    Container<Value> ranged(values.begin(), values.end());
    const auto tail = std::ranges::rotate(ranged, std::next(ranged.begin(), offset));
    record.ranges_first = index_of(ranged, tail.begin());
    record.ranges_last = index_of(ranged, tail.end());
}

template <class Library, class Category, template <class...> class Container>
void run_for_element(element_kind element, std::span<const char32_t> text, std::size_t middle,
                     results& out)
{
    if (element == element_kind::character) {
        run_with<Library, Category, Container, char32_t>(text, middle, out);
    } else {
        run_with<Library, Category, Container, counted>(text, middle, out);
    }
}

// One run, as the page asks for it: container and element are the page's
// numbers, not yet checked.
struct request {
    std::span<const char32_t> text;
    std::size_t middle = 0;
    std::uint32_t container = 0;
    std::uint32_t element = 0;
};

// The preconditions of std::rotate and the choices, checked before it runs;
// on a refusal nothing in out changes.
template <class Library>
[[nodiscard]] status run(const request& asked, results& out)
{
    if (asked.text.size() > capacity) {
        return status::too_long;
    }
    if (asked.middle > asked.text.size()) {
        return status::middle_past_end;
    }
    if (asked.container > static_cast<std::uint32_t>(container_kind::forward_list) ||
        asked.element > static_cast<std::uint32_t>(element_kind::counted_class)) {
        return status::unknown_choice;
    }
    const auto element = static_cast<element_kind>(asked.element);
    switch (static_cast<container_kind>(asked.container)) {
    case container_kind::vector:
        run_for_element<Library, std::random_access_iterator_tag, std::vector>(element, asked.text,
                                                                               asked.middle, out);
        break;
    case container_kind::list:
        run_for_element<Library, std::bidirectional_iterator_tag, std::list>(element, asked.text,
                                                                             asked.middle, out);
        break;
    case container_kind::forward_list:
        run_for_element<Library, std::forward_iterator_tag, std::forward_list>(element, asked.text,
                                                                               asked.middle, out);
        break;
    }
    return status::ran;
}

} // namespace rotate_explorer

#endif // ROTATE_DEMO_WEB_EXPLORER_RECORDER_HPP
