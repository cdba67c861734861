#pragma once

// The ids of the publish commands: the "P&ublish" menu's and the "Publish" button's. The texts
// are what settings and tests know the commands by: they never change.
namespace vm::app::ids {

inline constexpr char PublishCurrentDocument[] = "Publish.CurrentDocument";
inline constexpr char PublishMultipleDocuments[] = "Publish.MultipleDocuments";
inline constexpr char PublishSetupPublisher[] = "Publish.SetupPublisher";

} // namespace vm::app::ids
