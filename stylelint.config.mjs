// Stylelint's recommended rules for the page's stylesheet: they catch what is
// wrong, not what is a matter of taste (a selector defined twice, an unknown
// property or unit, a duplicate property in one block).
//
// The packages come from the build's npm folder (the lint check passes it
// as --config-basedir), else from a node_modules beside this file.
export default {
    extends: ["stylelint-config-recommended"],
    rules: {
        // It judges by selectors alone: it asks that a less specific
        // selector come before a more specific one that ends as it does, as
        // if the later had to win. The stylesheet keeps each component's
        // rules together rather than sorting them by specificity, and in
        // the 14 pairs that it names the more specific rule is the one meant
        // to win wherever both set a property (".cells.compact .cell .index"
        // over ".cell .index"), or the two match different elements
        // (".cost-y span" and ".cells.compact .cell > span").
        "no-descending-specificity": null,
    },
};
