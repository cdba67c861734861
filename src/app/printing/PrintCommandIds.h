#pragma once

// The ids of the print commands of the File menu. The texts are what settings and tests know
// the commands by: they never change.
namespace vm::app::ids {

inline constexpr char FilePrint[] = "File.Print";
inline constexpr char FilePrintNormal[] = "File.PrintNormal";
inline constexpr char FilePrintAsFormatted[] = "File.PrintAsFormatted";
inline constexpr char FilePrintPreview[] = "File.PrintPreview";
inline constexpr char FilePrintPreviewNormal[] = "File.PrintPreviewNormal";
inline constexpr char FilePrintPreviewAsFormatted[] = "File.PrintPreviewAsFormatted";
inline constexpr char FilePageSetup[] = "File.PageSetup";
inline constexpr char FilePrintSetup[] = "File.PrintSetup";

} // namespace vm::app::ids
