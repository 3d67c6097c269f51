#pragma once
// TFrmCadExames: an exam (diagnostic procedure; module 4, a product of kind
// 0) with its eSocial procedure (Tabela 27, found by typing part of its
// name), its AMB and TUSS codes, biological material, sex, whether it is
// mandatory in the dismissal exam (a supervisor's choice), its texts, the
// values of the logged company and its prices.

#include "UCadProduto.h"

#include "core/UControlesCadastro.h"

class QComboBox;
class QLabel;

namespace vemo {

class DBCheckBox;
class DBGrid;
class DBIndexComboBox;
class DBLookupComboBox;

class TFrmCadExames : public TFrmCadProduto {
    Q_OBJECT
public:
    explicit TFrmCadExames(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBEdit* DBEdprocRealizado;
    QComboBox* CmbProcedimento; // typing part of a name lists the procedures
    ClientDataSet* CdsProcedimentos;
    DBEdit* DBEdCod_AMB;
    DBEdit* DBEdcodTUSS;
    DBEdit* DBEdID_MatBiologico;
    QLabel* LbDsc_MatBiologico;
    QLabel* LbPesquisarMaterial;
    DBIndexComboBox* CmbSexo;
    DBCheckBox* DBCkbObrig_Dem;
    DBCheckBox* DBCkbStatus;
    CodigoPesquisa Material;
    // The logged company's service code for the exam (Prod_Emp).
    DBLookupComboBox* LcbCodServico;
    ClientDataSet* CdsTab_CodServico;
    // "Fornecedores": the suppliers that perform the exam and the default
    // one, chosen among the laboratories.
    QWidget* TbsFornecedores;
    DBGrid* DBGridFornecedores;
    DBLookupComboBox* LcbForPadrao;
    ClientDataSet* CdsFornecedores;
    ClientDataSet* CdsForPadrao;

    // The page selected: the supplier lists load on the first visit.
    void PgcProdutoChange();

    // The procedures whose name holds the text (at least three letters), or
    // whose code is the text.
    void pPesquisaProcedimento(const QString& sTexto);
    // The procedure of the list's item chosen.
    void pEscolheProcedimento(int iIndice);

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void FormClose() override;

private:
    void pMostraProcedimento();
    int IdCodServico() const;
    QString m_amb; // Cod_AMB when the form opened
};

} // namespace vemo
