#pragma once
// TFrmCadProfissionais: the technical professional record (module 117). A
// professional is a natural person with the role column Profissional; its
// councils, professions and scanned signature live in its configuration row
// (Prof_Cfg), its occupation, nationality and trainer flag in its
// physical-person row, its training background beside its observation.

#include "UCadPessoaFisica.h"
#include "UCodigoCatalogo.h"

#include <QHash>

#include <memory>

class QTabWidget;

namespace vemo {

class DBCheckBox;
class DBImage;
class DBIndexComboBox;
class DBLookupComboBox;
class MaskEdit;
namespace clients {
class ControleCBO;
}

class TFrmCadProfissionais : public TFrmCadPessoaFisica {
    Q_OBJECT
public:
    explicit TFrmCadProfissionais(QWidget* parent = nullptr);

    ClientDataSet* CdsProf_Cfg;
    DataSource* DsProf_Cfg;
    ClientDataSet* CdsEspecialidades;
    ClientDataSet* CdsPaises;

    DBCheckBox* DBCkbindTreiCapProf; // "Profissional Responsável por Treinamento e Capacitação"
    DBLookupComboBox* CmbPais;
    QLabel* LbPaisObrigatorio;
    QTabWidget* PgcProfissional;
    QWidget* TsRegistro;
    QWidget* TsFormacao;
    QWidget* TsEndereco;

    QHash<QString, DBCheckBox*> Profissoes; // by Prof_Cfg column
    QHash<QString, QWidget*> CamposProfissao; // the fields the professions open
    DBIndexComboBox* CmbideOC;
    DBIndexComboBox* CmbideOCSeg;
    QLabel* LbNro_CREASeg;
    DBLookupComboBox* CmbEspecialidade;
    QLabel* LbMed_NroRegistro;
    DBImage* ImgAssinatura;

    MaskEdit* EdCod_CBO;
    QLabel* LbNom_Ocup;
    QLabel* LbPesquisarCBO;
    DBMemo* DBMemoformProf;

    // Leaving the CBO code: an empty code clears the occupation, a changed
    // one is looked up ("Código não encontrado. Favor digitar novamente!").
    void pSaiCBO();
    // Loads the scanned signature from a file ("Arquivo com formato
    // inválido!" when it is no picture).
    void pCarregaAssinatura(const QString& sArquivo);

protected:
    void pAbreDetalhes() override;
    void pRegistroMostrado() override;
    void pAntesConfirmar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each profession opens its fields; the trainer flag shows its page.
    void pRegrasProfissao();
    void pRotulos();

    clients::ControleCBO* m_cbo;
};

} // namespace vemo
