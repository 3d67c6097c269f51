#pragma once
// The service order forms: TFrmOS (one service order of the desk's client,
// with its request and measures and its items), TFrmOS_Itens (one item) and
// TFrmPesquisaSQL (the client's order items that still need a service
// order).
//
// The desk opens TFrmOS on its service-order dataset (DsOS bound to the
// desk's CdsOS, a row just appended for a new order) and takes the client
// from its own controls, found by name (EdNome_Cliente, the Tag of
// LbEmProspeccao, the Hint of LbContato_Nro_Docto, EdFone_Cliente, the Hint
// of LbEmpresa: the server date). Items are applied at once; the conclusion
// checks are in core/rules/UOS.h, and the server runs them again.

#include "core/UCadastro.h"
#include "platform/data/ClientDataSet.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class QPushButton;
class QTimeEdit;

namespace vemo {

class DBDataPicker;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;

class TFrmOS : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmOS(QWidget* parent = nullptr);

    QLabel* LbID; // "nº 0000000"
    QLineEdit* EdNome_Cliente;
    QLineEdit* EdID_Cliente;
    QLineEdit* EdNro_Docto;
    QLineEdit* EdFone_Cliente;
    DBLookupComboBox* CmbLocal;
    DBLookupComboBox* CmbContato;
    DBLookupComboBox* CmbResponsavel;
    DBDataPicker* DtpDta_Cad;
    QTimeEdit* TmeHora_Cad;
    DBDataPicker* DtpDta_Inicio;
    QTimeEdit* TmeHora_Inicio;
    DBDataPicker* DtpDta_Previsao;
    DBDataPicker* DtpDta_Conclusao;
    QTimeEdit* TmeHora_Conclusao;
    DBDataPicker* DtpDta_Entrega;
    DBEdit* DBEdID_Pedido;
    QLineEdit* EdConcluido;
    QToolButton* BtnConcluidoMais;  // the box's arrows
    QToolButton* BtnConcluidoMenos;
    DBIndexComboBox* CmbPrioridade;
    DBIndexComboBox* CmbStatus;
    DBMemo* DBMemoSolicitacao;
    DBMemo* DBMemoProvidencias;
    DBGrid* DBGridItens;
    QPushButton* BtnPedidosSemOS; // "Pedidos sem OS"
    QPushButton* BtnCadGeral;     // "Cadastro Geral"
    QPushButton* BtnEditar;
    QPushButton* BtnExcluir;
    QPushButton* BtnImprimir;
    QPushButton* BtnEmail; // "Enviar por E-mail" / "Protocolo de Entrega"

    ClientDataSet* CdsOS_Obs;
    ClientDataSet* CdsOS_Itens;
    DataSource* DsOS_Itens;

    ClientDataSet* OS() const { return Linha(); }
    // The order is stored (the form's Tag 1).
    bool Gravado() const;
    // One step of the percentage arrows (1 up, -1 down) while the order may change.
    void pPassoConcluido(int iPasso);
    // The user may not change a stored order (no edit right on module 309).
    bool SomenteLeitura() const { return m_somenteLeitura; }
    // The order was concluded by a save of this showing.
    bool ConcluidaAgora() const { return m_concluidaAgora; }
    int StatusAbertura() const { return m_statusAbertura; }
    int IdEmpresa() const;
    int IdOS() const;

    void BtnPedidosSemOSClick();
    void BtnCadGeralClick();
    void BtnEditarClick();
    void BtnExcluirClick();
    void BtnImprimirClick();
    void BtnEmailClick();
    // Before an item or an observation of an order stored when the form
    // opened changes: the read-only refusal, else the edit right (abort).
    void pGuardaItem();

protected:
    void FormShow() override;
    void FormClose() override;
    void pConfirmar() override;
    QList<ClientDataSet*> fSalvosJuntos() const override { return {Linha(), CdsOS_Obs}; }
    // The percentage box takes digits and the decimal comma only.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pNovaOS();
    void pMostraRegistro();
    void pHabCampos();
    void pDetalhes();
    void pAbreDetalhes();
    void pHabBotoesItens();
    void pLegendaEmail();
    // The save of Confirm and of the actions that need the order stored.
    void pGravaOS();
    // Asks before saving an order being changed (No aborts).
    void pSalvaAntes();
    // The items applied, reopened and positioned on the row whose sCampo is
    // vValor.
    void pAplicaItens(const char* sCampo, const QVariant& vValor);

    bool m_somenteLeitura = false;
    bool m_gravadoAbertura = false;
    bool m_concluidaAgora = false;
    bool m_mostrando = false; // the stored row is being shown
    int m_statusAbertura = 0;
    QString m_textoConcluido; // null until written once
    QString m_horaInicio;
    QString m_horaConclusao;
};

class TFrmOS_Itens : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmOS_Itens(TFrmOS* OS);

    QLineEdit* EdDscProduto;
    DBEdit* DBEdQtde;
    DBEdit* DBEdID_Pedido;
    DBDataPicker* DtpDta_Realizacao;
    DBDataPicker* DtpDta_Validade;
    DBIndexComboBox* CmbRenova;
    DBIndexComboBox* CmbStatus;
    DBMemo* DBMemoObs;
    ClientDataSet* CdsOS_ItensObs;

    ClientDataSet* Item() const { return Linha(); }

protected:
    void FormShow() override;
    void pConfirmar() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    TFrmOS* m_os;
};

class TFrmPesquisaSQL : public FormBase {
    Q_OBJECT
public:
    explicit TFrmPesquisaSQL(QWidget* parent = nullptr);

    QComboBox* CmbPesquisarPor; // "Descrição do Serviço", "Número do Pedido"
    QLineEdit* EdPesquisa;
    DBGrid* DBGridPesquisa;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    ClientDataSet* CdsPed_ItensSemOS;

    int IdCliente = 0;
    // The rows to add, in the grid's order: the marked ones (none marked:
    // none).
    QList<Bookmark> Escolhidos() const;

protected:
    void FormShow() override;
    // Ctrl+C copies the list (after saying so); Ctrl+Del does nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pOrdena();
};

} // namespace vemo
