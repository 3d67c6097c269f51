#pragma once
// TFrmCadPla_Contas: the chart of accounts (module 23), one tree of three
// levels for the whole installation: groups (GG), subgroups (GG.SS) and
// accounts (GG.SS.NNN), each with its kind (expense, revenue, other) and,
// for the logged company, its accounting code (Pla_ContasEmp).
//
// The tree is loaded on demand ("Carregar Plano de Contas"); a node chosen
// in it loads its entry into the record panel. "&Incluir" proposes the next
// code under the chosen group or subgroup, or the next group when no node is
// chosen ("01" on an empty chart); a level that has used up its numbers (99
// groups or subgroups, 999 accounts) is refused. "&Editar" changes the
// loaded entry; its code changes only after "Desbloquear". A group or
// subgroup recoded sends the command "A<level>;<old>;<new>;" and one deleted
// "E<level>;<code>;": the server carries the change to every entry below it
// in the same transaction, and refuses to delete what a history uses. The
// entry and the company's code are saved together.

#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBRadioGroup;

class TFrmCadPla_Contas : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadPla_Contas(QWidget* parent = nullptr);

    QLabel* LbTree; // "Carregar Plano de Contas", "Expandir todos os Itens »", "Recolher todos os Itens «"
    QLabel* LbCarregar; // shown till the chart is loaded: what opens it
    QTreeWidget* Tvex1;
    QLabel* LbGrupoPla;
    QLabel* LbSubGrupoPla;
    QLabel* LbID;  // Hint: the owner-data command of the next apply
    DBEdit* DBEdID_PlaConta;
    QLabel* LbCod_PlaConta;
    DBEdit* DBEdCod_PlaConta;
    QLabel* LbAlt_CodPlaConta; // "Desbloquear" / "Bloquear"
    DBEdit* DBEdDescricao;
    DBRadioGroup* DBRgpTipo_PlaConta; // "Tipo": "Despesa", "Receita", "Outro"
    DBCheckBox* DBCkbStatus;          // "Desativado"
    QLabel* LbCod_PlaContaContabil;   // Hint: the company's mask
    DBEdit* DBEdCod_PlaContaContabil; // "Contábil"
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QPushButton* BtnEdPla_Contas;
    QPushButton* BtnInPla_Contas;
    QPushButton* BtnExPla_Contas;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;

    ClientDataSet* CdsPla_Contas;
    DataSource* DsPla_Contas;
    ClientDataSet* CdsPla_ContasEmp;
    DataSource* DsPla_ContasEmp;
    ClientDataSet* CdsTreeView;

    void LbTreeClick();
    // The entry of the chosen node in the record panel (none chosen: the
    // panel closes).
    void Tvex1Click();
    void BtnInPla_ContasClick();
    void BtnEdPla_ContasClick();
    void BtnExPla_ContasClick();
    // Confirmar and Cancelar share it; the button pressed decides.
    void BtnConfirmarClick(QPushButton* Sender);
    void LbAlt_CodPlaContaClick();
    // The node of a code (digits only); null when the tree has none.
    QTreeWidgetItem* fNo(const QString& sCodigo) const;

protected:
    bool FormCloseQuery() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pMontaArvore();
    // The code (digits) of the chosen node, into the Hint of LbTree; empty
    // when none is chosen.
    QString fSelecionaNo();
    void pAbreConta(const QString& sCodigo);
    void pHabilita();
    void pConfirmar();
    // After a confirm or a cancel: the tree back, the node of the code chosen.
    void pVoltaArvore(const QString& sCodigo, bool bRecarrega);
    void pAplica();
    QTreeWidgetItem* fNoSelecionado() const;
    bool m_carregado = false;
    bool m_montando = false;
    QString m_selecionado; // the code of the chosen node (digits)
    QString m_descricao;   // the description when the edit began
    // The code proposed for the entry being added, and its parent's: left
    // as proposed, the server draws the code as it saves the entry.
    QString m_codigoProposto;
    QString m_paiProposto;
};

} // namespace vemo
