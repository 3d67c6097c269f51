#pragma once
// TFrmControle_Acesso: the access rights of one user or of one access
// profile, one collapsible panel per menu group with the group's box and a
// row per module and resource (four boxes with "Completo"/"Nenhum", or one
// enable box), and a second tab with the user's profiles or the profile's
// users. The rules live in TModeloAcesso; the server creates the subject's
// rows, writes the changes at "Confirmar" and checks who may change them
// (TDMUsuarios.fDireitos_Acesso, fGrava_Direitos, fMembros, fGrava_Membros).
//
// AbreControleAcesso is how other forms open it: the user's id (its
// ID_Pessoa) or the profile's ID_Perfil; the modal result comes back.

#include "UModeloAcesso.h"

#include "platform/ui/FormBase.h"

#include <QHash>
#include <QList>
#include <QString>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;

int AbreControleAcesso(QWidget* parent, int id, bool perfil);

// Whether the logged user is a supervisor (Tipo_Usuario 1).
bool fSupervisorLogado();

// The memberships of a user (bPerfil false: the user's profiles) or of a
// profile (its users), shown in Grid over Cds: loading them, adding those
// picked in the search dialog and removing the selected ones, each written
// at once by the server.
void pCarregaMembrosAcesso(ClientDataSet* Cds, DBGrid* Grid, int iID, bool bPerfil);
void pIncluiMembrosAcesso(ClientDataSet* Cds, DBGrid* Grid, int iID, bool bPerfil);
void pExcluiMembrosAcesso(ClientDataSet* Cds, DBGrid* Grid, int iID, bool bPerfil);

class TFrmControle_Acesso : public FormBase {
    Q_OBJECT
public:
    explicit TFrmControle_Acesso(QWidget* parent = nullptr);

    // The subject: before the show. bPerfil: profile mode (the Tag of LbPerfil 1).
    void SetSujeito(int iID, bool bPerfil, const QString& sTitulo);

    QLabel* LbPerfil;
    QTabWidget* PageControl;
    QWidget* TabAcesso;
    QWidget* TabMembros;
    QScrollArea* ScrollAcesso;
    QPushButton* BtnOk;       // "&Confirmar"
    QPushButton* BtnCancelar; // "C&ancelar"
    // The memberships.
    ClientDataSet* CdsMembros;
    DataSource* DsMembros;
    DBGrid* DBGridMembros;
    QPushButton* BtnIncluir;
    QPushButton* BtnExcluir;

    const config::TModeloAcesso& Modelo() const { return m_modelo; }
    // The controls of a row by name prefix and key ("CkbC" + "2301"), of a
    // menu group's box ("CkbM" + "1") and the panel of a group; null when
    // there is none.
    QWidget* Controle(const QString& sNome) const;
    // The column headings over the boxes: 0 "Completo" to 6 "Habilitar".
    QLabel* Titulo(int iColuna) const { return m_titulos.value(iColuna); }
    QWidget* Painel(int iMenu) const;
    QToolButton* Expansor(int iMenu) const;

    void BtnOkClick(QPushButton* Sender);
    void BtnIncluirClick();
    void BtnExcluirClick();

    void done(int result) override;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void pCarrega();
    void pMontaPaineis();
    void pAtualiza();
    void pCarregaMembros();
    void pHabExcluir();

    config::TModeloAcesso m_modelo;
    int m_id = 0;
    bool m_perfil = false;
    bool m_membrosAbertos = false;
    int m_fecha = 0; // the result the form is closing with
    QWidget* m_paineis = nullptr;
    QHash<QString, QWidget*> m_controles;
    QHash<int, QWidget*> m_corpos;       // by menu group
    QHash<int, QToolButton*> m_expansores;
    // The width of each column of boxes (the buttons', then the five
    // boxes'), the same in the headings and in every panel.
    QList<int> m_larguras;
    QList<QLabel*> m_titulos;
    void pColunasFixas(QGridLayout* Grade) const;
};

} // namespace vemo
