import { byId } from "./dom.js";

// Without its modules the explorer cannot run: its fields are switched off,
// and a message beside them says why, in plain words first.
export function explorerInert(error) {
    for (const control of byId("explorer").elements) {
        control.disabled = true;
    }
    byId("explorer-error").textContent = `The explorer cannot run, so its fields are switched off. ${error.message}. The program's part of the page runs without it.`;
}
