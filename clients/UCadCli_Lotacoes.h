#pragma once
// TFrmCadCli_Lotacoes: a client's work sites and work environments (module
// 15, one table told apart by Tipo_Lotacao). The opener says which through
// the Tag of the dataset's Tipo_Lotacao field (1 site, 2 environment); a
// risk map's programme form may fix the establishment of new environments
// through the Tags of localAmb (the kind) and ID_TipoLotacao (the id).
// A work site carries a detail row (Cli_LotaSub: registration, address,
// phones, billing); both kinds carry a memo row (Cli_LotaObs). The three are
// saved together.

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"

class QRadioButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;

class TFrmCadCli_Lotacoes : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCli_Lotacoes(QWidget* parent = nullptr);

    DBEdit* DBEdcodAmb;
    QLabel* LbcodAmbObrig;
    DBEdit* DBEdDescricao;
    QRadioButton* RBtnlocalAmbProprio;
    QRadioButton* RBtnlocalAmbTerceiro;
    QRadioButton* RBtnlocalAmbPrestServ;
    QLabel* LbEstabelecimento;
    QLabel* LbEstabelecimentoObrig;
    DBLookupComboBox* DBLkpCmbEstabelecimento;
    ClientDataSet* CdsEstabelecimento;
    DBRadioGroup* RgpS1060;
    QTabWidget* PgcLotacao;
    QWidget* TsPosto;        // "Posto de Trabalho" / "Tomador de Serviços"
    QWidget* TsOperacional;
    QWidget* TsComplementos; // environments
    DBIndexComboBox* CmbTipo_Pessoa;
    QLabel* LbNro_Docto;
    DBEdit* DBEdNro_Docto;
    DBEdit* DBEdCep;
    DBEdit* DBEdTipo_End;
    DBEdit* DBEdEndereco;
    DBEdit* DBEdEnd_Nro;
    DBEdit* DBEdComplemento;
    DBEdit* DBEdBairro;
    DBEdit* DBEdCod_Municipio;
    QLabel* LbNome_Municipio;
    QLabel* LbPesqMunicipio; // "Pesquisar"
    DBEdit* DBEdUF;
    DBEdit* DBEdFone1;
    DBEdit* DBEdFone2;
    DBMemo* DBMemoObs;
    DBEdit* DBEdMes_Cronograma;
    DBEdit* DBEdMes_Periodico;
    DBEdit* DBEdMes_RelAnual;
    DBRadioGroup* RgpLocal_Fatura;
    QLabel* LbAlterarFatura; // "Alterar"
    DBEdit* DBEdcodGHE;
    DBEdit* DBEdcodLotacao;
    QLabel* LbcodLotacaoObrig;
    DBMemo* DBMemodscAmb;

    ClientDataSet* CdsCli_LotaSub;
    ClientDataSet* CdsCli_LotaObs;
    DataSource* DsCli_LotaSub;
    DataSource* DsCli_LotaObs;

    // 1 work site, 2 environment (the opener's marker).
    int TipoLotacao() const { return m_tipo; }
    // A kind button clicked by the user (1 Próprio, 2 Terceiros, 3 Prestação
    // de Serviços): the row goes into edit, the establishment is cleared,
    // localAmb takes the kind and the rules follow.
    void pTipoEstabelecimento(int iLocalAmb);
    // "Alterar" beside the billing place.
    void LbAlterarFaturaClick();
    // Loads the establishment list for the kind chosen (the lookup's drop-down).
    void pCarregaEstabelecimentos();

    static void RegistraCampos();

protected:
    void pPreparaModulo() override;
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pAntesConfirmar() override;
    void pValidaRegistro() override;
    void FormClose() override;

private:
    ClientDataSet* fDetalhe(const char* sNome, const char* sProvedor);
    void pAbreDetalhe(ClientDataSet* Cds);
    // What follows the kind: the site's detail row or the environment's
    // establishment labels, and the tax allocation code's requirement.
    void pAplicaTipo(bool bUsuario);
    void pPreparaDetalhe();
    // The registration number's caption, label and mask by its kind.
    void pMascaraInscricao();
    void pRegistroUnico(const QString& sCampo, const QString& sValor, const QString& sMensagem);
    void pLembra();
    int fLocalAmb() const;

    int m_tipo = 1;
    int m_marcadorLocalAmb = 0;
    bool m_novo = false;
    // The postal code shown last (a typed one differing from it is looked up).
    QString m_cepMostrado;
    QString m_descricao;
    QString m_codAmb;
    QString m_codGHE;
    QVariant m_estabelecimento;
    QString m_sede;
    CodigoPesquisa m_municipio;
};

} // namespace vemo
