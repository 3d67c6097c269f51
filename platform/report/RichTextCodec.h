#pragma once
// The rich-text codec: formatted text between the rich-text format (RTF)
// that memo fields hold and the QTextDocument of a rich-text edit (a
// QTextEdit) or of a display.
//
// Reading goes through the one RTF reader (ReadRtf, RichText.h) and then into
// the document; writing takes the document's formatting into a RichDocument
// and writes the RTF the rich edits write:
//
//   {\rtf1\ansi\ansicpg1252\deff0\deflang1046{\fonttbl{\f0\fnil\fcharset0 Arial;}...}
//   {\colortbl ;\red255\green0\blue0;...}
//   \viewkind4\uc1
//   \pard\qj\li720\cf1\b\f0\fs20 text\cf0\b0\par
//   }
//
// Kept: font names, sizes (half points), bold, italic, underline, strike-out,
// text colour, paragraph alignment (left, centre, right, justified), indents
// and spacing, bulleted paragraphs, tabs and line breaks. Characters outside
// ASCII are written as \'hh in Windows-1252 and as \uN? (with \uc1) when
// Windows-1252 lacks them. Everything ASCII: the text fits any memo field.

#include "RichText.h"

#include <QString>

class QTextDocument;

namespace vemo {

// The RTF text of the document.
QString WriteRtf(const RichDocument& document);

// The document's formatted text. Characters without a font name, size or
// style of their own take those of the document's default font; pictures and
// other embedded objects are left out.
RichDocument FromTextDocument(const QTextDocument& document);

// Replaces the document's content by the formatted text, as loading a new
// text does: afterwards the document is unmodified and has nothing to undo.
// Consecutive bulleted paragraphs form one bullet list.
void ToTextDocument(const RichDocument& rich, QTextDocument* document);

// The document as RTF text (WriteRtf of FromTextDocument).
QString TextDocumentToRtf(const QTextDocument& document);

// Loads RTF text into the document; text that is not RTF loads as plain text
// in the document's default font (as a rich edit shows it).
void RtfToTextDocument(const QString& rtf, QTextDocument* document);

} // namespace vemo
