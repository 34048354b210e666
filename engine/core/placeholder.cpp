namespace qv { int enginePlaceholder() { return 0; } }
