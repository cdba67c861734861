#pragma once

// The ids of the publish commands: the "P&ublish" menu's and the "Publish" button's. The texts
// are what settings and tests know the commands by: they never change.
namespace vm::app::ids {

inline constexpr char PublishCurrentDocument[] = "Publish.CurrentDocument";
inline constexpr char PublishMultipleDocuments[] = "Publish.MultipleDocuments";
inline constexpr char PublishSetupPublisher[] = "Publish.SetupPublisher";
inline constexpr char PublishMultiPublish[] = "Publish.MultiPublish";
inline constexpr char PublishMultiCopy[] = "Publish.MultiCopy";
inline constexpr char PublishShowDates[] = "Publish.ShowDatesPublished";
// The same batch commands as the file list's pop-up menu names them.
inline constexpr char FileListMultiPublish[] = "Publish.FileListMultiPublish";
inline constexpr char FileListMultiCopy[] = "Publish.FileListMultiCopy";

} // namespace vm::app::ids
