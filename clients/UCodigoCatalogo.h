#pragma once
// A catalogue row chosen by its public code (an occupation by its CBO code,
// an activity by its CNAE code): an edit typed through the code's mask and
// bound to nothing, since the record keeps the catalogue's id.
//
// Leaving the edit with a code other than the one remembered looks it up on
// the catalogue's provider, the typed code bound as a value: an unknown code
// takes the focus back and aborts with "Código não encontrado. Favor digitar
// novamente!"; a known one goes to pEscolhe with its id, an emptied edit
// with 0. The code shown or found becomes the remembered one.

#include <QString>
#include <QVariant>

#include <functional>

class QObject;

namespace vemo {

class ClientDataSet;
class MaskEdit;

namespace remote {
class RemoteProviderConnection;
}

namespace clients {

class CodigoCatalogo {
public:
    // sProvedor on Conexao: the catalogue's provider, whose duplicate check
    // compares sCampoCodigo and returns sCampoID.
    CodigoCatalogo(QObject* Dono, MaskEdit* Edit, const char* sProvedor, remote::RemoteProviderConnection* Conexao,
                   const char* sCampoCodigo, const char* sCampoID);

    MaskEdit* Edit;
    // The id of the code found (0: the code was emptied).
    std::function<void(int iID)> pEscolhe;

    // Shows a code (the record's, on show) and remembers it.
    void pMostra(const QString& sCodigo);
    // Remembers what the edit shows (on entering it).
    void pLembra();
    QString Lembrado() const { return m_lembrado; }
    // Leaving the edit.
    void pSai();
    // A code chosen in the search dialog: shown and looked up as on leaving.
    void pEscolhido(const QString& sCodigo);

private:
    ClientDataSet* m_catalogo;
    QString m_campoCodigo;
    QString m_campoID;
    QString m_lembrado;
};

// An activity (CNAE row) as the records show it, with the CIPA group of its
// class; all empty when the id names none.
struct AtividadeCNAE {
    QString Codigo;
    QString Descricao;
    QString Grau;       // the NR-4 risk degree
    QString RAT;        // the RAT percentage as shown ("3,00%"); empty when unknown
    QVariant ID_CIPAGrupo;
    QString Cod_CIPAGrupo;
};
AtividadeCNAE fAtividadeCNAE(int iID_CNAE);
// "Pesquisar" beside a CNAE code edit: the search over the CNAE catalogue
// ("CNAE 2.0"); the code chosen is looked up as a typed one.
void pPesquisaCNAE(CodigoCatalogo& Codigo);

} // namespace clients
} // namespace vemo
