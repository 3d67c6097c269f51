#pragma once
// TFrmCadMed_Controle: control measures, in two kinds that share table, form
// and dataset: preventive and corrective actions (module 12, Tipo_Medida 0)
// and control measures proposed against risk agents (module 13, Tipo_Medida
// 1). The dispatcher tells the form the kind in the Tag of the Tipo_Medida
// field. A measure applies to safety, to health or to both, with a
// methodology text for each; the pages of the texts follow the area.

#include "core/UCadastro.h"

class QGroupBox;
class QTabWidget;

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBIndexComboBox;
class DBMemo;

// The priority list of control measures: "Não Aplicável", "Solução
// Imediata", "2 Meses" to "12 Meses", "Todos os Meses". The periodicity
// variant (documentation kind 0) reads "Diário" at 13 and goes on with
// "Semanal" to "Semestral" (14 to 20). The stored value is the index.
QStringList fItensPrioridade(bool bPeriodicidade);
// Whether the general setting tpDocumentacao selects the periodicity variant.
bool fPeriodicidadeDocumentacao();
// Fills a priority combo with its list and shows its field's value again.
void pItensPrioridade(DBIndexComboBox* Cmb, bool bPeriodicidade);

// "Aplicação na Área" and "Responsável", by index.
QStringList fItensAplicacao();
QStringList fItensResponsavel();

class TFrmCadMed_Controle : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadMed_Controle(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBCheckBox* DBCkbStatus;
    DBIndexComboBox* CmbAplicacao;
    DBIndexComboBox* CmbResponsavel;
    DBIndexComboBox* CmbPrioridade;
    QGroupBox* GbAdequacoes; // "Adequações Proposta"
    DBCheckBox* DBCkbMPC;
    DBCheckBox* DBCkbMCA;
    DBCheckBox* DBCkbMOT;
    DBCheckBox* DBCkbMPI;
    QTabWidget* PgcMetodologia;
    QWidget* TsST; // "ST - Segurança do Trabalho"
    QWidget* TsSO; // "SO - Saúde Ocupacional"
    DBMemo* DBMemoMetodologia_ST;
    DBMemo* DBMemoMetodologia_SO;

    // The kind the dispatcher gave: 0 actions, 1 proposed measures.
    int TipoMedida() const;

    static void RegistraCampos();

protected:
    void pPreparaModulo() override;
    void pNovoRegistro() override;
    void pRegistroMostrado() override;

private:
    // Shows the safety page for areas 0 and 1, the health page for 0 and 2.
    void pMostraPaginas();
};

} // namespace vemo
