#pragma once
// On the web the data folder is a copy in memory of what the browser keeps in
// IndexedDB: `Persist` writes the folder back after a save (one at a time; a
// save during a write is written after it). Elsewhere the files are on disk
// when written, and it does nothing.
namespace ws::BrowserStorage {

void Persist();

}  // namespace ws::BrowserStorage
