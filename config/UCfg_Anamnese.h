#pragma once
// TFrmCfg_Anamnese: an anamnesis questionnaire (module 100) of one kind (0
// medical record, 1 physical examination, 2 audiometry): the catalogue's
// groups it asks, in order, and under each group its questions, each marked
// for the exams it is used in. TFrmCfg_AnamGrupos and TFrmCfg_AnamItens edit
// one group entry and one question entry.
//
// The kind of a new questionnaire is the Tag of the Tipo_AnamCFG field of
// CdsCfg_Anamnese (written by the company form's links). The Tag of the
// group and question datasets carries the position of the entry being
// appended; the Tag of GbGrupos (1) suspends the reloading of the question
// list while a group action runs.

#include "core/UCadastro.h"
#include "core/UPesquisaServidor.h"

#include "platform/ui/FormBase.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBGrid;

// The caption of the form for a kind of questionnaire (without the
// "Vemo® q5 - " prefix).
QString fCaptionCfgAnamnese(int iTipo);
// The position of an entry appended to a list ordered by Posicao: the last
// entry's Posicao + 1; 1 for an empty list.
int fProximaPosicao(ClientDataSet* Cds);
// The search filter of the questions offered to a group of the sex: "Sexo"
// with the sex for a group of one sex (only questions of exactly that sex),
// none for a group of both (2).
FiltroPesquisa fFiltroSexo(int iSexo);
// The six exam flags of group and question entries (0 = used) and their
// captions, in the same order.
QStringList fCamposExame();
QStringList fItensExame();
// The flags of a question entry that may be changed: those its group entry
// uses (0). A question is used only in exams in which its group is used.
QList<bool> fExamesLiberados(const ClientDataSet* Grupo);

class TFrmCfg_Anamnese : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCfg_Anamnese(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    ClientDataSet* CdsCfg_AnamGrupos;
    ClientDataSet* CdsCfg_AnamItens;
    DataSource* DsCfg_AnamGrupos;
    DataSource* DsCfg_AnamItens;
    QGroupBox* GbGrupos; // Tag 1: the question list is not reloaded
    DBGrid* DBGridGrupos;
    QPushButton* BtnIncluirGrupo;
    QPushButton* BtnEditarGrupo;
    QPushButton* BtnExcluirGrupo;
    QGroupBox* GbItens;
    DBGrid* DBGridItens;
    QPushButton* BtnIncluirItem;
    QPushButton* BtnEditarItem;
    QPushButton* BtnExcluirItem;

    void BtnGrupoClick(QPushButton* Sender);
    void BtnItemClick(QPushButton* Sender);
    void pHabBotoes();
    // The question list of the current group (after a scroll of the groups).
    void pMudaGrupo();

    static void RegistraCampos();

protected:
    void pPreparaModulo() override;
    void pRegistroMostrado() override;
    void FormClose() override;

private:
    int IdCfg() const;
    void pAbreGrupos();
    // Save before a group or question action; before a group action the
    // group list is reopened with the new id.
    void pSalvaAntesLista(bool bGrupo);
};

// What the two entry dialogs share: the entry's id, description, position
// and exam flags; Confirmar posts and applies the list (a new entry's list
// is reopened on it); closing asks the unsaved-changes question and drops
// what was not applied.
class TFrmCfg_AnamEntrada : public FormBase {
    Q_OBJECT
public:
    DBEdit* DBEdID;
    QLineEdit* EdDescricao;
    DBEdit* DBEdPosicao;
    QList<DBCheckBox*> CkbExames;
    PainelCadastro Painel;

    void BtnOkClick(QPushButton* Sender);

protected:
    TFrmCfg_AnamEntrada(QWidget* parent, const char* sCampoChave);
    // The list the entry belongs to.
    virtual ClientDataSet* Entrada() const = 0;
    // The data panel, laid out under the optional top widget.
    void pMontaPainel(DataSource* Ds, const QString& sRotulo, QWidget* Topo = nullptr);
    bool FormCloseQuery() override;
    void FormClose() override;

    QString m_campoChave;
    bool m_novo = false;
    QVariant m_chave; // the chosen catalogue row of a new entry
};

// One group entry of a questionnaire. The opener sets DsGrupo on its group
// list, on the entry to edit or on an appended entry (then the chosen
// catalogue group is the current row of DM1->CdsPerg_Grupos).
class TFrmCfg_AnamGrupos : public TFrmCfg_AnamEntrada {
    Q_OBJECT
public:
    explicit TFrmCfg_AnamGrupos(QWidget* parent = nullptr);

    DataSource* DsGrupo;

protected:
    ClientDataSet* Entrada() const override;
    void FormShow() override;
};

// One question entry of a group. The opener sets DsGrupo on the group entry
// and DsItem on its question list, on the entry to edit or on an appended
// entry (then the chosen question is the current row of
// DM1->CdsPerg_Anamnese).
class TFrmCfg_AnamItens : public TFrmCfg_AnamEntrada {
    Q_OBJECT
public:
    explicit TFrmCfg_AnamItens(QWidget* parent = nullptr);

    DataSource* DsGrupo;
    DataSource* DsItem;
    QGroupBox* GbGrupo; // "Descrição do Documento Médico / Grupo de Pergunta(s)"
    QLineEdit* EdGrupo;

protected:
    ClientDataSet* Entrada() const override;
    void FormShow() override;
};

} // namespace vemo
