#pragma once

// The ids of the glossary's commands; their texts never change.
namespace vm::app::ids {

inline constexpr char GlossaryInsertPhrase[] = "Glossary.InsertPhrase";

} // namespace vm::app::ids
