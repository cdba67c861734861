/*
 * Names the preview's commands by the text ids under which PreviewCommands adds its actions to the
 * command registry, finds them again and places them in menus.
 */
#pragma once

// The ids of the browser preview's commands.
namespace vm::app::ids {

// The "Preview." prefix has a use of its own: keptWhileOpen goes by it, so these commands stay
// enabled while the internal browser is open. An id with another prefix could be disabled by
// openArea.
inline constexpr char PreviewInternalBrowser[] = "Preview.InternalBrowser";
inline constexpr char PreviewBrowser1[] = "Preview.Browser1";
inline constexpr char PreviewBrowser2[] = "Preview.Browser2";
// The five sizes form one exclusive group, in which PreviewSizeNormal stands for width 0.
inline constexpr char PreviewSize1024[] = "Preview.Size1024";
inline constexpr char PreviewSize800[] = "Preview.Size800";
inline constexpr char PreviewSize640[] = "Preview.Size640";
inline constexpr char PreviewSizeWebTv[] = "Preview.SizeWebTV";
inline constexpr char PreviewSizeNormal[] = "Preview.SizeNormal";
inline constexpr char PreviewTableBorders[] = "Preview.TableBorders";
inline constexpr char PreviewTableBackground[] = "Preview.TableBackground";
inline constexpr char PreviewTableNormal[] = "Preview.TableNormal";
inline constexpr char PreviewPermanentSave[] = "Preview.PermanentSave";
inline constexpr char PreviewPrePublish[] = "Preview.PrePublish";
inline constexpr char PreviewFullSize[] = "Preview.FullSize";
inline constexpr char PreviewWorkOffline[] = "Preview.WorkOffline";
inline constexpr char PreviewDisplayImages[] = "Preview.DisplayImages";
inline constexpr char PreviewSetupBrowser1[] = "Preview.SetupBrowser1";
inline constexpr char PreviewSetupBrowser2[] = "Preview.SetupBrowser2";

} // namespace vm::app::ids
