// Words that every library's sentences share.

// "1 swap", "2 swaps"; many: the plural where it is not one + "s".
export function plural(count, one, many = `${one}s`) {
    return `${count} ${count === 1 ? one : many}`;
}
