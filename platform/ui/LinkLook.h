#pragma once
// The look of a disabled link. A link is a label whose rich text holds an
// anchor ("<a href=...>Pesquisar</a>"); Qt draws the anchor in the link
// colour fixed when the text was read, so a disabled link would still look
// clickable. Once installed, every disabled link of the application shows its
// text without the anchor, in the palette's disabled text colour and without
// the pointing hand; enabled again, it gets its anchor and its cursor back.
// (A disabled label takes no click, so it opens nothing.)

namespace vemo {

// Installs the look on the application; more calls change nothing.
void InstallLinkLook();

} // namespace vemo
