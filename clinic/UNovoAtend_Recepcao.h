#pragma once
// TFrmNovoAtend_Recepcao: the reception's new-attendance dialog. The
// receptionist names the company (an own client or a partner's client, by
// its code or the company search) and the employee (by his code within the
// company or the employee search); the place of work, the exam kind and the
// confirm are those of the employee record's dialog. Opened by the reception
// desk (its parent), the dialog starts on the company code the desk
// remembers (processed as typed), the new row goes into the desk's shown
// list at the desk's unit, and the company code is remembered again after
// the confirm; opened alone, into DM1->CdsAtendimentos at the
// logged company. Modal result 1: the attendance is opened and the current
// row of that list; 2 otherwise.

#include "UNovoAtend.h"

#include <QString>

namespace vemo {

class TFrmRecepcao;

class TFrmNovoAtend_Recepcao : public TFrmNovoAtend {
    Q_OBJECT
public:
    explicit TFrmNovoAtend_Recepcao(QWidget* parent = nullptr);

    QGroupBox* RgpAtendimento; // "Próprio" / "Parceiro"
    QRadioButton* RBtnProprio;
    QRadioButton* RBtnParceiro;
    QLabel* LbID_Cliente;        // Tag: the company id; Hint: the company code last processed
    QLineEdit* EdID_Cliente;     // the company's code (its person id)
    QLineEdit* EdNome_Empresa;   // read only
    QLabel* LbPesqEmpresa;       // "Pesquisar"; Tag 1: the company came from a search
    QLabel* LbFuncionario;       // Tag: the employee id; Hint: the employee code last processed
    QLineEdit* EdCod_Funcionario;
    QLineEdit* EdNome_Funcionario; // read only
    QLabel* LbPesqFuncionario;     // "Pesquisar"; Tag 1: from a search; Hint: the employee's CPF
    QLabel* LbTipo_Atendimento;    // the attendance kind's text

    ClientDataSet* CdsParceiro;
    ClientDataSet* CdsFuncionario;

    // 0 contract, 1 walk-in, 2 partner.
    int fAtendimento() const { return m_atendimento; }
    // The client-kind marker: 1 an own client, 3 a partner's client.
    int fTipoCliente() const { return m_tipoCliente; }

    void EdID_ClienteExit();
    void LbPesqEmpresaClick();
    void EdCod_FuncionarioExit();
    void LbPesqFuncionarioClick();
    void RgpAtendimentoClick();
    // The place and exam-kind controls are enabled while a company and an
    // employee are shown; without them only the admissional stays checked.
    void pHabilitaOcupacao();

protected:
    void FormShow() override;
    void FormClose() override;
    int fCliente() const override;
    int fFuncionario() const override;
    int fAtendimentoConfirmacao() const override { return m_atendimento; }
    ClientDataSet* fListaDestino() const override;
    int fUnidadeAtendimento() const override;
    int fOrigem() const override { return 0; }
    void pConfereEmpresaFuncionario() override;
    ParceiroAtendimento fParceiroAtendimento() const override;
    void pRecarregaAtendimentos() override { }
    void pCamposExibicao(ClientDataSet* Lista, int iLocal, bool bOcupacao) override;
    void pAposConfirmar() override;

private:
    // The reception desk that opened the dialog (its parent), if any.
    TFrmRecepcao* fRecepcao() const;
    bool fParceiro() const;
    // The company search's filter of the kind chosen.
    QString fFiltroEmpresas() const;
    // The company's kind after it is positioned: partner's client or own.
    void pDefineAtendimento();
    void pLimpaFuncionario();
    void pHabilitaFuncionario();
    void pCarregaFuncionario();

    int m_atendimento = 0;
    int m_tipoCliente = 1;
    int m_clienteCarregado = 0;
    // The last code text the lookup refused (said once, until the text changes).
    QString m_clienteRecusado;
    QString m_funcionarioRecusado;
    int m_funcionarioCarregado = 0;
};

} // namespace vemo
