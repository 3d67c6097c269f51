#pragma once
// The signed copies of a risk map's programme documents, as the program and
// the application server both read them: the stored file's name, the
// additional-data columns that link a document slot to its copy and the
// command that empties such a link when the copy is withdrawn.
//
// A copy lives in the client's folder "Documentos\ID_CLI<client>\Doctos_Anexo"
// as "MR_" + map + "_" + document + "." + extension ("pdf" or "jpg"); the
// contracts' documents share that folder under "Contrato_" names.
//
// The removal command travels as the owner data of the withdrawal's apply
// (Doctos_Anexo, Status 2): "L" + map + ";" + addendum (0: the map itself) +
// ";" + link column + ";". It is read by this fixed pattern only, and the
// column must be one of the list below.

#include <QString>
#include <QStringList>

namespace vemo {

// The link columns of the map's additional data (Cli_MRAd) by the document
// type of their copies: 2 (PPRA and PCMSO) ID_DigPPRABase, ID_DigPPRAAnexoI,
// ID_DigPPRAAnexoII, ID_DigPPRAAnexoIII, ID_DigPCMSOBase, ID_DigPCMSOAnexoI,
// ID_DigPCMSOAnexoII, ID_DigPCMSOAnexoIII; 3 (LTCAT) ID_DigLTCATBase,
// ID_DigLTCATAnexoI; any other type all ten.
QStringList fColunasCopiaMapa(int iTipo_Docto = 0);

// "MR_<map>_<document>".
QString fPrefixoCopiaMapa(qint64 iMapa, qint64 iDocto);

// A stored file name read back: "MR_<map>_<document>.<pdf|jpg>", digits
// only (at most nine each), the extension in lower case.
struct NomeCopiaMapa {
    bool bValido = false;
    qint64 iMapa = 0;
    qint64 iDocto = 0;
    QString sExtensao;
};
NomeCopiaMapa fLeNomeCopiaMapa(const QString& sNome);
// Whether a file of the documents' folder is named as a map's copy ("MR_"
// in any case); such a name must then read as one.
bool fNomeDeCopiaMapa(const QString& sNome);

// The removal command and its reading (bValido false for anything else; the
// column comes back spelled as in the list).
QString fComandoRemoveCopia(qint64 iMapa, qint64 iAdendo, const QString& sColuna);
struct ComandoRemoveCopia {
    bool bValido = false;
    qint64 iMapa = 0;
    qint64 iAdendo = 0;
    QString sColuna;
};
ComandoRemoveCopia fLeComandoRemoveCopia(const QString& sComando);

// The link command, the same form with the letter "V": it travels with the
// apply that gives a new copy its file's extension, so that the copy and
// its slot's link are stored in one transaction.
QString fComandoVinculaCopia(qint64 iMapa, qint64 iAdendo, const QString& sColuna);
ComandoRemoveCopia fLeComandoVinculaCopia(const QString& sComando);

} // namespace vemo
