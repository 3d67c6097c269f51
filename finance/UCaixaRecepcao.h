#pragma once
// TFrmCaixaRecepcao: the reception cash desk (module 54, rights module 327).
// "Caixa Recepção" lists the logged company's attendances waiting for
// payment (TDMComercial.fAbri_CaixaRecepcao), with the current one's details
// and the payment dialog; "Movimento do Caixa" shows a day's receipts
// (DspPed_CaixaDia) with the day's summary, reprints or cancels a receipt
// and prints the day's closing. The working date is the server's, taken on
// the first visit of the receipts page.

#include "platform/ui/FormBase.h"

#include "UCaixaRecepcaoRegras.h"

#include <QDate>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBGrid;

class TFrmCaixaRecepcao : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCaixaRecepcao(QWidget* parent = nullptr);

    QLabel* Image_Icone_Q5;
    QLabel* LbUnid_Atendimento;
    QTabWidget* PgCCaixaRecepcao;
    QComboBox* CmbOrdem;
    QLineEdit* EdTextoPesquisa;
    // First page.
    DBGrid* DBGridCaixa;
    QLineEdit* EdEmpresa;
    QLineEdit* EdFuncionario;
    QLineEdit* EdTipo_Exame;
    QLineEdit* EdAtendimento;
    QLineEdit* EdEstabelecimento;
    QLineEdit* EdAmbiente;
    QLineEdit* EdCargo;
    QPushButton* BtnAtualizarCaixa;
    QPushButton* BtnReciboPgto;
    // Second page.
    QCalendarWidget* MonthCalendar1;
    DBGrid* DBGridRecibos;
    QLabel* LbResumo;
    QLineEdit* EdQtdEmitidos;
    QLineEdit* EdVlrEmitidos;
    QLineEdit* EdQtdCancelados;
    QLineEdit* EdVlrCancelados;
    QLineEdit* EdQtdTotal;
    QLineEdit* EdVlrTotal;
    DBEdit* DBEdUsuario_Cad;
    DBEdit* DBEdUsuario_Canc;
    DBEdit* DBEdDta_Canc;
    QPushButton* BtnReimp_Recibo;
    QPushButton* BtnCanc_Recibo;
    QPushButton* BtnImp_Fechamento;

    ClientDataSet* CdsCaixaRecepcao;
    ClientDataSet* CdsPed_CaixaDia;
    DataSource* DsGrade;

    // The working date (invalid until the receipts page was opened) and the
    // chosen day.
    QDate DataTrabalho() const { return m_dTrabalho; }
    QDate dDta_Grade() const { return m_dDta_Grade; }
    const finance::ResumoCaixa& Resumo() const { return m_resumo; }
    bool DireitoCancelar() const { return m_bCancelar; }
    bool DireitoFechamento() const { return m_bFechamento; }

    void BtnAtualizarCaixaClick();
    void BtnReciboPgtoClick();
    void PgCCaixaRecepcaoChange(int iPagina);
    void MonthCalendar1Click(const QDate& d);
    void BtnReimp_ReciboClick();
    void BtnCanc_ReciboClick();
    void BtnImp_FechamentoClick();
    void CmbOrdemChange(int iOpcao);
    void EdTextoPesquisaChange(const QString& sTexto);

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pLimpaDetalhes();
    void pPreencheDetalhes();
    void pCarregaMovimentoDia();
    void pHabBotoesRecibo();
    void pMostraResumo();
    ClientDataSet* ListaPagina() const;
    QString EmpresaLogada() const;

    bool m_bCarregando = false;
    bool m_bCancelar = true;
    bool m_bFechamento = true;
    QDate m_dTrabalho;
    QDate m_dDta_Grade;
    finance::ResumoCaixa m_resumo;
};

} // namespace vemo
