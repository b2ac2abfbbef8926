// Placeholder until the first dialog exists.
