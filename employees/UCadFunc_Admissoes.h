#pragma once
// TFrmCadFunc_Admissoes: one admission of the employee shown in the employee
// record: its dates, registration number and salary, the dismissal and the
// reactivation, the PPP's observation and prints, and the admission's lists
// of occupations (TFrmCadFunc_Lotacoes) and job-stability periods.
//
// The opener binds DsFunc_Admissoes to its admissions dataset, on the row to
// edit (appended, with ID_Cliente and ID_Funcionario, for a new one), and
// gives the employee record's NIT marker (the registration number is
// required while it is shown), its pre-registration box (ticked and disabled
// by the first save) and its current-occupation tab (Tag 1 when the current
// admission or occupation changed). It shows the form modally.
//
// A save applies the admission and its additional row together, in one
// server transaction; a dismissal carries "D" + client, admission and date
// as the owner data of that apply, once per show: once saved (before an
// occupation is opened, say) the next save sends no second command. The
// link "Demitir Funcionário" / "Reativar Funcionário" acts once per show.

#include "platform/ui/FormBase.h"

#include <QDate>
#include <QList>
#include <QVariant>

class QCheckBox;
class QRadioButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBMemo;

namespace employees {

// A dataset of the admission's lists on the employees' server class; a
// refused apply raises the server's message.
ClientDataSet* fConjuntoAdmissao(QObject* Dono, const char* sNome, const char* sProvedor);
// Opens the dataset with its parameters, in their order.
void pAbreComParametros(ClientDataSet* Cds, const QList<QVariant>& Valores);
// A date of the current row (null: an invalid date).
QDate fDataCampo(const ClientDataSet* Cds, const char* sCampo);
// Posts the datasets being changed and applies them together, in one
// server transaction, with sComando as the owner data (empty: a plain save).
void pAplicaComComando(const QList<ClientDataSet*>& Conjuntos, const QString& sComando);
// The dataset holds a change not applied yet.
bool fPendente(const ClientDataSet* Cds);
// A link label ("<a>" around the text).
QLabel* fLinkAdmissao(QWidget* Pai, const char* sNome, const QString& sTexto);
void pTextoLink(QLabel* Link, const QString& sTexto);
// A read-only edit (grey look).
QLineEdit* fSomenteLeitura(QWidget* Pai, const char* sNome);
// A read-only list with several rows chosen at once.
DBGrid* fGradeLista(QWidget* Pai, const char* sNome, DataSource* Ds);
// Drops what the dataset holds unapplied and closes it.
void pDescartaFecha(ClientDataSet* Cds);
// The edit right of the employee module (module and resource levels),
// checked before a row of the admission's lists changes.
void pPermissaoEdicao();

} // namespace employees

class TFrmCadFunc_Admissoes : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadFunc_Admissoes(QWidget* parent = nullptr);

    // What the employee record gives.
    DataSource* DsFunc_Admissoes;
    QWidget* NITObrigatorio = nullptr; // shown: the registration number is required
    QCheckBox* PreCadastro = nullptr;
    QWidget* AbaOcupacao = nullptr; // its Tag 1: the current occupation changed

    ClientDataSet* CdsFunc_AdmissoesAd;
    DataSource* DsFunc_AdmissoesAd;
    ClientDataSet* CdsFunc_Lotacoes;
    DataSource* DsFunc_Lotacoes;
    ClientDataSet* CdsFunc_Estabilidade;

    DBEdit* DBEdID_Admissao;
    DBDataPicker* DtpDta_Admissao;
    QLineEdit* EdPeriodo;
    QLabel* LbMatricula_Obrig;
    DBEdit* DBEdMatricula;
    DBEdit* DBEdVlr_SalarioMes;
    DBEdit* DBEdVlr_SalarioHora;
    DBDataPicker* DtpDta_Demissao;
    QLabel* LbDemissao; // "Demitir Funcionário" / "Reativar Funcionário"
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QTabWidget* PgcAdmissao;
    QWidget* TabShtOcupacoes;
    DBGrid* GridOcupacoes;
    QPushButton* BtnEdOcupacao;
    QPushButton* BtnInOcupacao;
    QPushButton* BtnExOcupacao;
    QWidget* TabShtEstabilidade;
    DBGrid* GridEstabilidade;
    QPushButton* BtnEdEstabilidade;
    QPushButton* BtnInEstabilidade;
    QPushButton* BtnExEstabilidade;
    QWidget* TabShtPPP;
    DBMemo* DBMemoObs_PPP;
    QCheckBox* CkbDataFinal; // "Desejo Informar a Data Final Manualmente"
    // "Descrição da Atividade": the PPP's activity text as surveyed in the
    // PPRA (the default) or from the CBO register.
    QRadioButton* RbAtivPPRA;
    QRadioButton* RbAtivCBO;
    QDateEdit* DtpDataFinal;
    QPushButton* BtnPPP;
    QPushButton* BtnReciboPPP;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    ClientDataSet* Admissao() const;
    void LbDemissaoClick();
    void BtnOkClick();
    // Saves an admission being changed after the question (No aborts).
    void pSalvaAntes();
    void pOcupacao(bool bIncluir);
    void BtnExOcupacaoClick();
    void pEstabilidade(bool bIncluir);
    void BtnExEstabilidadeClick();
    void pImprimePPP(bool bRecibo);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pMonta();
    void pLinkDemissao();
    void pPeriodo();
    void pAbreOcupacoes();
    void pHabOcupacoes();
    void pAbreEstabilidade();
    void pHabEstabilidade();
    void pAbreAd();
    void pEntraPagina();
    void pSalva();
    void pMarcaOcupacao();
    int fIDAdmissao() const;

    QDate m_hoje;
    int m_statusMostrado = 0;
    QString m_matriculaMostrada;
    bool m_linkUsado = false;
    QString m_comando; // the pending admission command ("D..."), cleared after every save
};

} // namespace vemo
