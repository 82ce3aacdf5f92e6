// Each library's sentences word for word, for a run of each method and of
// each reason the sentences give for it: what the page says today, so that
// a change of a word is a change of this table, made on purpose.
import assert from "node:assert/strict";
import { test } from "node:test";
import { libraries, recorded } from "./recorded.mjs";

const cases = [
    {
        run: ["libc++", "abcd", 0, "vector", "char"],
        method: "none",
        words: [
            "middle is first, so there is nothing before it to move: libc++ returns last at once and takes no step.",
        ],
    },
    {
        run: ["libc++", "abcd", 4, "list", "class"],
        method: "none",
        words: [
            "middle is last, so there is nothing after it to move: libc++ returns first at once and takes no step.",
        ],
    },
    {
        run: ["libc++", "abcd", 1, "vector", "char"],
        method: "left",
        words: [
            "libc++ used __rotate_left: the element type is trivially move-assignable, as char is, and the first group is a single element (std::next(first) == middle); libc++ takes this path for every kind of iterator.",
            "It moves the first element into a temporary, moves every other element one place towards first, and moves the temporary into the last place.",
            "On contiguous chars, as in a std::vector<char>, a std::string or an array, libc++ would unwrap the iterators to pointers (an array's already are) and shift the other 3 elements with one memmove of the whole block, between the move into the temporary and the move out of it; the recording's iterator is not a pointer, so it sees one write per element.",
        ],
    },
    {
        run: ["libc++", "abcd", 1, "forward_list", "char"],
        method: "left",
        words: [
            "libc++ used __rotate_left: the element type is trivially move-assignable, as char is, and the first group is a single element (std::next(first) == middle); libc++ takes this path for every kind of iterator.",
            "It moves the first element into a temporary, moves every other element one place towards first, and moves the temporary into the last place.",
        ],
    },
    {
        run: ["libc++", "ab", 1, "vector", "char"],
        method: "left",
        words: [
            "libc++ used __rotate_left: the element type is trivially move-assignable, as char is, and the first group is a single element (std::next(first) == middle); libc++ takes this path for every kind of iterator.",
            "It moves the first element into a temporary, moves every other element one place towards first, and moves the temporary into the last place.",
            "On contiguous chars, as in a std::vector<char>, a std::string or an array, libc++ would unwrap the iterators to pointers (an array's already are) and shift the other 1 element with one memmove of the whole block, between the move into the temporary and the move out of it; the recording's iterator is not a pointer, so it sees one write per element.",
        ],
    },
    {
        run: ["libc++", "abcd", 3, "vector", "char"],
        method: "right",
        words: [
            "libc++ used __rotate_right: the element type is trivially move-assignable, as char is, the iterators are random-access iterators, so they can step backwards, the first group is longer than one element, and the second group is a single element (std::next(middle) == last).",
            "It moves the last element into a temporary, moves every other element one place towards last, from the back, and moves the temporary into the first place.",
            "On contiguous chars, as in a std::vector<char>, a std::string or an array, libc++ would unwrap the iterators to pointers (an array's already are) and shift the other 3 elements with one memmove of the whole block, between the move into the temporary and the move out of it; the recording's iterator is not a pointer, so it sees one write per element.",
        ],
    },
    {
        run: ["libc++", "abcd", 3, "list", "char"],
        method: "right",
        words: [
            "libc++ used __rotate_right: the element type is trivially move-assignable, as char is, the iterators are bidirectional iterators, so they can step backwards, the first group is longer than one element, and the second group is a single element (std::next(middle) == last).",
            "It moves the last element into a temporary, moves every other element one place towards last, from the back, and moves the temporary into the first place.",
        ],
    },
    {
        run: ["libc++", "abcdef", 3, "vector", "char"],
        method: "swap_ranges",
        words: [
            "libc++ used __rotate_gcd: the element type is trivially move-assignable, as char is, the iterators are random-access, and neither group is a single element.",
            "The two groups are equally long (3 and 3), so it swaps them pair by pair with the four-iterator overload of std::__swap_ranges, called as std::__swap_ranges(first, middle, middle, last): one[0] with one[3], one[1] with one[4], and so on. That overload stops at the end of either range; std::swap_ranges calls the three-iterator one, which assumes that the second range is at least as long as the first.",
        ],
    },
    {
        run: ["libc++", "abcdef", 2, "vector", "char"],
        method: "cycles",
        words: [
            "libc++ used __rotate_gcd: the element type is trivially move-assignable, as char is, the iterators are random-access, and neither group is a single element.",
            "The groups are 2 and 4 long, and gcd(2, 4) = 2, so it makes 2 cycles. Each cycle moves one element into a temporary, fills the emptied place with the element 2 places further on (counting on from first again past last), and so on round the cycle, and moves the temporary into the last place emptied. It makes no swaps.",
        ],
    },
    {
        run: ["libc++", "abcdefg", 3, "vector", "char"],
        method: "cycles",
        words: [
            "libc++ used __rotate_gcd: the element type is trivially move-assignable, as char is, the iterators are random-access, and neither group is a single element.",
            "The groups are 3 and 4 long, and gcd(3, 4) = 1, so it makes 1 cycle. Each cycle moves one element into a temporary, fills the emptied place with the element 3 places further on (counting on from first again past last), and so on round the cycle, and moves the temporary into the last place emptied. It makes no swaps.",
        ],
    },
    {
        run: ["libc++", "abcdef", 2, "vector", "class"],
        method: "forward",
        words: [
            "libc++ used __rotate_forward: the element type is not trivially move-assignable, and for such types libc++ 19 uses __rotate_forward whatever the iterators.",
            "It swaps elements pair by pair from the front: first with middle, then the element after first with the one after middle, and so on; when either group runs out it goes on the same way with the elements not yet in place, until every element is.",
        ],
    },
    {
        run: ["libc++", "abcdef", 2, "list", "char"],
        method: "forward",
        words: [
            "libc++ used __rotate_forward: the element type is trivially move-assignable, as char is, but the iterators are bidirectional, and with those libc++ moves through a temporary only when one group is a single element, which neither is here.",
            "It swaps elements pair by pair from the front: first with middle, then the element after first with the one after middle, and so on; when either group runs out it goes on the same way with the elements not yet in place, until every element is.",
        ],
    },
    {
        run: ["libc++", "abcdef", 2, "forward_list", "char"],
        method: "forward",
        words: [
            "libc++ used __rotate_forward: the element type is trivially move-assignable, as char is, but the iterators are forward iterators, and with those libc++ moves through a temporary only when the first group is a single element, which it is not here.",
            "It swaps elements pair by pair from the front: first with middle, then the element after first with the one after middle, and so on; when either group runs out it goes on the same way with the elements not yet in place, until every element is.",
        ],
    },
    {
        run: ["libstdc++", "abcd", 0, "vector", "char"],
        method: "none",
        words: [
            "middle is first, so there is nothing before it to move: `std::__rotate` returns last at once and takes no step.",
        ],
    },
    {
        run: ["libstdc++", "abcd", 4, "forward_list", "class"],
        method: "none",
        words: [
            "middle is last, so there is nothing after it to move: `std::__rotate` returns first at once and takes no step.",
        ],
    },
    {
        run: ["libstdc++", "ab", 1, "vector", "char"],
        method: "swap_ranges",
        words: [
            "libstdc++ used the overload of `std::__rotate` for random-access iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::vector's iterators are random-access.",
            "It measures the range and the first group (last - first and middle - first): the groups are 1 and 1 long here.",
            "They are equally long, so it swaps them pair by pair with `std::swap_ranges`, one `std::iter_swap` a pair: one[0] with one[1]; then it returns middle. It does this for every element type.",
        ],
    },
    {
        run: ["libstdc++", "abcdef", 3, "vector", "class"],
        method: "swap_ranges",
        words: [
            "libstdc++ used the overload of `std::__rotate` for random-access iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::vector's iterators are random-access.",
            "It measures the range and the first group (last - first and middle - first): the groups are 3 and 3 long here.",
            "They are equally long, so it swaps them pair by pair with `std::swap_ranges`, one `std::iter_swap` a pair: one[0] with one[3], one[1] with one[4], and so on; then it returns middle. It does this for every element type.",
        ],
    },
    {
        run: ["libstdc++", "abcdefg", 2, "vector", "char"],
        method: "blocks_then_shift",
        words: [
            "libstdc++ used the overload of `std::__rotate` for random-access iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::vector's iterators are random-access.",
            "It measures the range and the first group (last - first and middle - first): the groups are 2 and 5 long here. They differ, so it swaps blocks. Each round swaps the shorter group (either, when the two are equally long), one `std::iter_swap` at a time, with the elements beside it, as many swaps as the longer group has elements: from the front when the first group is the shorter, and from the back otherwise, when the second group is the shorter or when the two are equally long, as a later round's can be. That puts the longer group's elements in their final places and leaves the shorter group's elements in the places that are left, still to be rotated among themselves: the next round rotates them, with the remainder of the longer length divided by the shorter as one of its groups, as in Euclid's algorithm, and the rounds end when that remainder is 0. But the element type is a POD (trivial and standard-layout), as char is, so `__is_pod` holds for it: when a round's shorter group is a single element, it takes that element through a temporary instead.",
            "It moves that element, the last of the 2 still to be rotated, into a temporary, moves the 1 other element one place towards last with `std::move_backward`, from the back, and moves the temporary into the first place; then it returns.",
            "On a real std::vector<char>, `std::move` and `std::move_backward` unwrap its iterators to pointers (`std::__niter_base`) and move a trivially copyable type's elements with one `__builtin_memmove`; the recording's iterator is not a pointer, so it sees one write per element.",
        ],
    },
    {
        run: ["libstdc++", "abcdefg", 2, "vector", "class"],
        method: "blocks",
        words: [
            "libstdc++ used the overload of `std::__rotate` for random-access iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::vector's iterators are random-access.",
            "It measures the range and the first group (last - first and middle - first): the groups are 2 and 5 long here. They differ, so it swaps blocks. Each round swaps the shorter group (either, when the two are equally long), one `std::iter_swap` at a time, with the elements beside it, as many swaps as the longer group has elements: from the front when the first group is the shorter, and from the back otherwise, when the second group is the shorter or when the two are equally long, as a later round's can be. That puts the longer group's elements in their final places and leaves the shorter group's elements in the places that are left, still to be rotated among themselves: the next round rotates them, with the remainder of the longer length divided by the shorter as one of its groups, as in Euclid's algorithm, and the rounds end when that remainder is 0.",
            "The element type is not a POD (the class's moves are its own, so it is not trivial), so `__is_pod` is false for it: a round whose shorter group is a single element is made of swaps like any other.",
        ],
    },
    {
        run: ["libstdc++", "abcd", 1, "vector", "char"],
        method: "blocks_then_shift",
        words: [
            "libstdc++ used the overload of `std::__rotate` for random-access iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::vector's iterators are random-access.",
            "It measures the range and the first group (last - first and middle - first): the groups are 1 and 3 long here. The shorter of them is a single element, and the element type is a POD (trivial and standard-layout), as char is, so `__is_pod` holds for it: instead of a round of swaps, it takes that element through a temporary.",
            "It moves that element, the first of the 4 still to be rotated, into a temporary, moves the 3 other elements one place towards first with `std::move`, and moves the temporary into the last place; then it returns.",
            "On a real std::vector<char>, `std::move` and `std::move_backward` unwrap its iterators to pointers (`std::__niter_base`) and move a trivially copyable type's elements with one `__builtin_memmove`; the recording's iterator is not a pointer, so it sees one write per element.",
        ],
    },
    {
        run: ["libstdc++", "abcd", 3, "vector", "class"],
        method: "blocks",
        words: [
            "libstdc++ used the overload of `std::__rotate` for random-access iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::vector's iterators are random-access.",
            "It measures the range and the first group (last - first and middle - first): the groups are 3 and 1 long here. They differ, so it swaps blocks. Each round swaps the shorter group (either, when the two are equally long), one `std::iter_swap` at a time, with the elements beside it, as many swaps as the longer group has elements: from the front when the first group is the shorter, and from the back otherwise, when the second group is the shorter or when the two are equally long, as a later round's can be. That puts the longer group's elements in their final places and leaves the shorter group's elements in the places that are left, still to be rotated among themselves: the next round rotates them, with the remainder of the longer length divided by the shorter as one of its groups, as in Euclid's algorithm, and the rounds end when that remainder is 0.",
            "The element type is not a POD (the class's moves are its own, so it is not trivial), so `__is_pod` is false for it: a round whose shorter group is a single element is made of swaps like any other.",
        ],
    },
    {
        run: ["libstdc++", "abcd", 3, "list", "char"],
        method: "reversals",
        words: [
            "libstdc++ used the overload of `std::__rotate` for bidirectional iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::list's iterators are bidirectional.",
            "It never measures the groups. It reverses the first group with `std::__reverse`, then the second: each reversal swaps the two ends with `std::iter_swap` and steps both inwards, until they meet.",
            "Then, instead of a third `std::__reverse` of the whole range, it swaps first with the element before last, stepping both inwards, until one of them reaches middle, and reverses with `std::__reverse` what is left between middle and the other. Together these reverse the whole range, which puts the second group before the first, each in its own order; it returns where the other stopped, where the element that was first now stands.",
            "It does this whatever the element type and the groups' lengths, where libc++ 19 rotates a std::list by swaps from the front, or through a temporary when a group is a single element of a trivially move-assignable type.",
        ],
    },
    {
        run: ["libstdc++", "abcdefg", 5, "vector", "char"],
        method: "blocks_then_shift",
        words: [
            "libstdc++ used the overload of `std::__rotate` for random-access iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::vector's iterators are random-access.",
            "It measures the range and the first group (last - first and middle - first): the groups are 5 and 2 long here. They differ, so it swaps blocks. Each round swaps the shorter group (either, when the two are equally long), one `std::iter_swap` at a time, with the elements beside it, as many swaps as the longer group has elements: from the front when the first group is the shorter, and from the back otherwise, when the second group is the shorter or when the two are equally long, as a later round's can be. That puts the longer group's elements in their final places and leaves the shorter group's elements in the places that are left, still to be rotated among themselves: the next round rotates them, with the remainder of the longer length divided by the shorter as one of its groups, as in Euclid's algorithm, and the rounds end when that remainder is 0. But the element type is a POD (trivial and standard-layout), as char is, so `__is_pod` holds for it: when a round's shorter group is a single element, it takes that element through a temporary instead.",
            "It moves that element, the last of the 2 still to be rotated, into a temporary, moves the 1 other element one place towards last with `std::move_backward`, from the back, and moves the temporary into the first place; then it returns.",
            "On a real std::vector<char>, `std::move` and `std::move_backward` unwrap its iterators to pointers (`std::__niter_base`) and move a trivially copyable type's elements with one `__builtin_memmove`; the recording's iterator is not a pointer, so it sees one write per element.",
        ],
    },
    {
        run: ["libstdc++", "abcdefg", 4, "vector", "char"],
        method: "blocks_then_shift",
        words: [
            "libstdc++ used the overload of `std::__rotate` for random-access iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::vector's iterators are random-access.",
            "It measures the range and the first group (last - first and middle - first): the groups are 4 and 3 long here. They differ, so it swaps blocks. Each round swaps the shorter group (either, when the two are equally long), one `std::iter_swap` at a time, with the elements beside it, as many swaps as the longer group has elements: from the front when the first group is the shorter, and from the back otherwise, when the second group is the shorter or when the two are equally long, as a later round's can be. That puts the longer group's elements in their final places and leaves the shorter group's elements in the places that are left, still to be rotated among themselves: the next round rotates them, with the remainder of the longer length divided by the shorter as one of its groups, as in Euclid's algorithm, and the rounds end when that remainder is 0. But the element type is a POD (trivial and standard-layout), as char is, so `__is_pod` holds for it: when a round's shorter group is a single element, it takes that element through a temporary instead.",
            "It moves that element, the first of the 3 still to be rotated, into a temporary, moves the 2 other elements one place towards first with `std::move`, and moves the temporary into the last place; then it returns.",
            "On a real std::vector<char>, `std::move` and `std::move_backward` unwrap its iterators to pointers (`std::__niter_base`) and move a trivially copyable type's elements with one `__builtin_memmove`; the recording's iterator is not a pointer, so it sees one write per element.",
        ],
    },
    {
        run: ["libstdc++", "abcdefgh", 5, "list", "char"],
        method: "reversals",
        words: [
            "libstdc++ used the overload of `std::__rotate` for bidirectional iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::list's iterators are bidirectional.",
            "It never measures the groups. It reverses the first group with `std::__reverse`, then the second: each reversal swaps the two ends with `std::iter_swap` and steps both inwards, until they meet.",
            "Then, instead of a third `std::__reverse` of the whole range, it swaps first with the element before last, stepping both inwards, until one of them reaches middle, and reverses with `std::__reverse` what is left between middle and the other. Together these reverse the whole range, which puts the second group before the first, each in its own order; it returns where the other stopped, where the element that was first now stands.",
            "It does this whatever the element type and the groups' lengths, where libc++ 19 rotates a std::list by swaps from the front, or through a temporary when a group is a single element of a trivially move-assignable type.",
        ],
    },
    {
        run: ["libstdc++", "abcdefg", 3, "forward_list", "char"],
        method: "forward",
        words: [
            "libstdc++ used the overload of `std::__rotate` for forward iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::forward_list's iterators are forward iterators.",
            "It never measures the groups, and it does the same for every element type. It swaps pairs from the front with `std::iter_swap`: first with middle, then the next two, and so on; each time the first group runs out, the place the second has reached becomes the new middle, until the second reaches last.",
            "By then the first of the pair has gone last - middle places: that is where the element that was first will stand, and what it returns. It goes on the same way with the elements not yet in place: the second of the pair starts again at the middle, and goes back to it each time it reaches last, until every element is in place.",
        ],
    },
    {
        run: ["libstdc++", "abcdefgh", 2, "vector", "char"],
        method: "blocks",
        words: [
            "libstdc++ used the overload of `std::__rotate` for random-access iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::vector's iterators are random-access.",
            "It measures the range and the first group (last - first and middle - first): the groups are 2 and 6 long here. They differ, so it swaps blocks. Each round swaps the shorter group (either, when the two are equally long), one `std::iter_swap` at a time, with the elements beside it, as many swaps as the longer group has elements: from the front when the first group is the shorter, and from the back otherwise, when the second group is the shorter or when the two are equally long, as a later round's can be. That puts the longer group's elements in their final places and leaves the shorter group's elements in the places that are left, still to be rotated among themselves: the next round rotates them, with the remainder of the longer length divided by the shorter as one of its groups, as in Euclid's algorithm, and the rounds end when that remainder is 0.",
            "The element type is a POD (trivial and standard-layout), as char is, so `__is_pod` holds for it: a round whose shorter group is a single element would take it through a temporary instead, but no round came to one here.",
        ],
    },
    {
        run: ["libstdc++", "abcd", 3, "vector", "char"],
        method: "blocks_then_shift",
        words: [
            "libstdc++ used the overload of `std::__rotate` for random-access iterators: `std::rotate` chooses one of three by the iterator category alone (`std::__iterator_category`), and a std::vector's iterators are random-access.",
            "It measures the range and the first group (last - first and middle - first): the groups are 3 and 1 long here. The shorter of them is a single element, and the element type is a POD (trivial and standard-layout), as char is, so `__is_pod` holds for it: instead of a round of swaps, it takes that element through a temporary.",
            "It moves that element, the last of the 4 still to be rotated, into a temporary, moves the 3 other elements one place towards last with `std::move_backward`, from the back, and moves the temporary into the first place; then it returns.",
            "On a real std::vector<char>, `std::move` and `std::move_backward` unwrap its iterators to pointers (`std::__niter_base`) and move a trivially copyable type's elements with one `__builtin_memmove`; the recording's iterator is not a pointer, so it sees one write per element.",
        ],
    },
];

for (const name of Object.keys(libraries)) {
    test(`${name}: the sentences of each method, word for word`, () => {
        for (const { run: [library, text, middle, container, element], method, words } of cases.filter(({ run }) => run[0] === name)) {
            const run = recorded(library, Array.from(text), middle, container, element);
            const where = `“${text}” at ${middle}, ${container}, ${element}`;
            assert.equal(run.method, method, where);
            assert.deepEqual(libraries[library].sentences.methodSentences(run, container, element, text.length, middle), words, where);
        }
    });
}
