#pragma once
// TFrmGera_CNAB: the CNAB screen. Module 63 (remittance): an account, its
// instalments waiting for a remittance (fPesq_Titulos 8), a selection, the
// file page and "Gerar Arquivo", which writes the file through the bank
// collection component and has the server take the file number, the day
// counter and mark the instalments; the file gets its final name only after
// the marking. Module 64 (the Tag of LbModulo at 1): a return file of the
// account read, checked against the account, its titles matched to their
// instalments by the "seu número" and sent to the server
// (fCNAB_ProcRetorno). TQRFrmCNABProcessamento prints the result of either.
// The rules without a screen are in UGera_CNABRegras.h.

#include "UGera_CNABRegras.h"

#include "platform/ui/FormBase.h"

#include <QDateTime>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vemo {

class ClientDataSet;
class DBDataPicker;
class DBGrid;
class DBLookupComboBox;
class Report;

// The result report of a remittance (iModo 0: the selection) or of a return
// (1: the return list).
class TQRFrmCNABProcessamento : public QObject {
    Q_OBJECT
public:
    TQRFrmCNABProcessamento(QObject* parent, int iModo, ClientDataSet* Dados, const QString& sConta,
                            const QString& sArquivo, const QString& sDataProcessamento);
    Report* QRCNAB;
    int Modo() const { return m_modo; }
    // The totals of the summary, worked out from the data.
    finance::TotaisCNAB Totais() const;

private:
    int m_modo;
    ClientDataSet* m_dados;
};

class TFrmGera_CNAB : public FormBase {
    Q_OBJECT
public:
    explicit TFrmGera_CNAB(QWidget* parent = nullptr);
    ~TFrmGera_CNAB() override;

    bool ModoRetorno() const;

    QLabel* LbModulo;  // Tag: 0 remittance, 1 return
    QLabel* LbTitulo;
    QLabel* LbEmpresa;
    QLabel* LbConta;
    DBLookupComboBox* LcbConta;
    QTabWidget* PgcCNAB;
    QWidget* TabTitulos;
    QWidget* TabRemessa;
    QWidget* TabRetorno;
    // Selection page.
    QWidget* PnlFiltros;
    QComboBox* CmbFiltro;
    QLabel* LbInicial;
    QLabel* LbFinal;
    DBDataPicker* DtpInicial;
    DBDataPicker* DtpFinal;
    QLineEdit* EdNroInicial;
    QLineEdit* EdNroFinal;
    QComboBox* CmbOrdem;
    QPushButton* BtnPesquisa;
    DBGrid* DBGridTitulos;
    DBGrid* DBGridSelecao;
    QPushButton* BtnAdicionar;
    QPushButton* BtnTodos;
    QPushButton* BtnRemover;
    QPushButton* BtnRemoverTodos;
    QLabel* LbQuantidade;
    QLabel* LbTotal;
    QPushButton* BtnProximaFase;
    // File page.
    QLabel* LbQtdeRemessa;
    QLabel* LbValorRemessa;
    QLabel* LbDataRemessa;
    QLabel* LbNomeArquivo;
    QLineEdit* EdArquivo_Remessa;
    QPushButton* BtnGerarArquivo;
    QPushButton* BtnResultadoRemessa;
    QPushButton* BtnVoltar;  // "« Retornar Fase Anterior" / "« Gerar Novo Arquivo"
    // Return page.
    QListWidget* FileListBox1;
    QLineEdit* EdArquivo_Retorno;
    QPushButton* BtnSelecionar;
    QPushButton* BtnProcArquivo;  // Tag: the failure mark
    QPushButton* BtnResultadoRetorno;
    DBGrid* DBGridArq_Retorno;

    ClientDataSet* CdsCta_Operacao;
    ClientDataSet* CdsFiltro;
    ClientDataSet* CdsCta_Receber;
    ClientDataSet* CdsSelecao;
    ClientDataSet* CdsRetorno;
    ClientDataSet* CdsBanc_OcorRetorno;

    // Actions, callable from tests as the buttons call them.
    void pPesquisa();
    void pAdicionar(bool bTodos);
    void pRemover(bool bTodos);
    void pProximaFase();
    void pVoltar();
    void pGerarArquivo();
    void pSelecionarOutraConta();
    void pProcessarArquivo();
    void pNovoArquivo();
    // The report of the current mode, prepared (iModo: 0 remittance, 1 return).
    std::unique_ptr<TQRFrmCNABProcessamento> fRelatorio(int iModo);
    void pResultado(int iModo);

    // The account chosen (0 when none) and its row as the rules read it.
    int ContaEscolhida() const;
    finance::ContaRemessa ContaAtual() const;
    QString PastaConta(const QString& sSub) const;
    QDateTime DataServidor() const { return m_servidor; }
    QString ArquivoGerado() const { return m_arquivoGerado; }
    void pEscolheConta(int iID_CtaBancaria);

protected:
    void FormShow() override;
    void FormClose() override;
    // The grids: Ctrl+Delete ignored, Ctrl+C copies every row with the titles.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pCriaSelecao();
    void pCriaRemessa();
    void pCriaRetorno();
    void pCarregaContas(bool bTodas);
    void pAtualizaTotais();
    void pHabBotoes();
    void pContaRetornoEscolhida();
    void pPreparaOcorrencias(const QString& sBanco);
    void pDefineColunasSelecao(DBGrid* Grid, bool bSelecao);

    QDateTime m_servidor;
    Currency m_total;
    QString m_arquivoGerado;
    QString m_dataArquivoRetorno;
    int m_contaRetorno = 0;
};

} // namespace vemo
