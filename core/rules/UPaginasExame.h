#pragma once
// Where the digitised result pages of an exam are kept in the server's file
// store: the program reads and writes them there, and the server renames
// them when an update moves their exam to another id.

#include <QString>

namespace vemo {

// The client's result folder: "Documentos\ID_CLI" + client + "\Atendimentos\Resultado_De_Exame".
QString fPastaResultadoExame(int iID_Cliente);
// A page's file: attendance + "_" + exam + "_Pag" + page + "." + extension.
QString fArquivoPagina(int iID_Atendimento, int iID_Exame, int iPagina, const QString& sExtensao);

} // namespace vemo
