// The page's elements by the ids that index.html.in gives them.
export const byId = (id) => document.getElementById(id);
