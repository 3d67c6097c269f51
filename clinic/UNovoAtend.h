#pragma once
// TFrmNovoAtend: the new-attendance dialog of the employee record. The
// opener writes the client (Tag of LbCliente the id, its Hint the name) and
// the attendance kind label (Tag of LbAtendimento 0); the employee is the
// current row of DM1->CdsFuncionarios. The dialog offers the place of work
// (the employee's current occupation, or the site, workplace and position
// lookups) and the exam kind; Confirmar runs the admission checks and appends,
// posts and applies the new row of DM1->CdsAtendimentos with the opening
// command as owner data. Modal result 1: the row is applied and current;
// 2: cancelled, or an open attendance was found.

#include "platform/ui/FormBase.h"

#include <QList>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemo {

// Days overdue of the client's oldest open receivable instalment (negative
// when not yet due); none without one. The server answers it to the
// reception and the booking, which do not read the finance tables.
std::optional<int> fDiasAtrasoCliente(int iCliente);

class ClientDataSet;
class DBLookupComboBox;

class TFrmNovoAtend : public FormBase {
    Q_OBJECT
public:
    explicit TFrmNovoAtend(QWidget* parent = nullptr);

    QLabel* LbAtendimento; // heading; Tag: the attendance kind (0 from here)
    QLabel* LbCliente;     // Tag: the client id; Hint: its name
    QGroupBox* GbxOcupacao;
    QLabel* LbLocais;
    QLabel* LbLotacoes;
    QLabel* LbCargos;
    DBLookupComboBox* DBLkpCmbLocais;
    DBLookupComboBox* DBLkpCmbLotacoes;
    DBLookupComboBox* DBLkpCmbCargos;
    QLineEdit* EdDsc_Lotacao;
    QLineEdit* EdDsc_Cargo;
    QList<QLabel*> LbObrigatorios; // the red "*" of the three places
    QGroupBox* GbxTipo_Atendimento; // Tag: the exam kind (2-8)
    QRadioButton* RBtnAdmissional;
    QRadioButton* RBtnPeriodico;
    QRadioButton* RBtnRetorno;
    QRadioButton* RBtnMudanca;
    QRadioButton* RBtnDemissional;
    QRadioButton* RBtnConsulta;
    QRadioButton* RBtnComplementares;
    QCheckBox* CkbExMedico; // "Sem Exame Médico"
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    ClientDataSet* CdsFunc_Status;
    ClientDataSet* CdsFunc_Lotacoes; // Tag: 0, 1 occupation loaded, 2 admission without workplace
    ClientDataSet* CdsLocais;
    ClientDataSet* CdsLotacoes;
    ClientDataSet* CdsCargos;
    ClientDataSet* CdsCli_Sublocacao;

    // Confirmar (the new-slip dialog derived from this one confirms its own way).
    virtual void BtnOkClick();
    // The exam kind follows the checked button; bUsuario: the user clicked it.
    void RBtnConsultaClick(bool bUsuario);
    // Shows the employee's occupation (true) or offers the lookups.
    void pExibeOcupacao(bool bOcupacao);

protected:
    void FormShow() override;
    void FormClose() override;

    // The client and the employee the attendance is for.
    virtual int fCliente() const;
    virtual int fFuncionario() const;
    bool fFonteOcupacao() const;
    // Reads the employee's status and, with an active admission, his
    // occupation (Tag of CdsFunc_Lotacoes 0, 1 or 2); true: the admission is active.
    bool fCarregaStatus(int iCliente, int iFuncionario);
    // The site list: the company itself (id 0) and its active sites; a
    // partner's client's without contracts and maps.
    void pCarregaLocais(int iCliente, bool bParceiro);
    QList<QRadioButton*> fBotoes() const;
    // The risk map of the site the lookup shows (0 for none).
    int fMapaLocal() const;

    // Where the reception's confirm differs from the employee record's.
    // The attendance kind: the client's own (0 contract, 1 walk-in).
    virtual int fAtendimentoConfirmacao() const;
    // The list that gets the new row: the employee record's attendances.
    virtual ClientDataSet* fListaDestino() const;
    // ID_UnidAtend of the row: the logged company.
    virtual int fUnidadeAtendimento() const;
    // Orig_Registro and the command's origin: 1 the employee record, 0 the reception.
    virtual int fOrigem() const { return 1; }
    // The confirm's first checks (the reception: company and employee).
    virtual void pConfereEmpresaFuncionario() { }
    // The partner of a partner attendance (Bloqueado "0" blocked; its
    // technical manager and coordinator written when above 0).
    struct ParceiroAtendimento {
        QVariant id, respTecnico, medCoord;
        QString bloqueado;
    };
    virtual ParceiroAtendimento fParceiroAtendimento() const { return {}; }
    // An open attendance was found: the opener's list is reloaded.
    virtual void pRecarregaAtendimentos();
    // The display fields of the new row (the reception's list shows it at once).
    virtual void pCamposExibicao(ClientDataSet* /*Lista*/, int /*iLocal*/, bool /*bOcupacao*/) { }
    // After the apply (the reception remembers the company code).
    virtual void pAposConfirmar() { }

private:
    void pMonta();
    void pEsvaziaLotacoes();
    void pEsvaziaCargos();
    void pCarregaLotacoes();
    void pCarregaCargos();
    void pLocalEscolhido();
    void pLotacaoEscolhida();
    void pPreencheOcupacao();

    QVariant m_local; // the site shown when its list dropped down
    QVariant m_lotacao;
};

} // namespace vemo
