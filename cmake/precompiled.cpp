// The translation unit that each set of precompiled headers is built with.
