#pragma once
// What the two employee record forms (the full record, module 160, and the
// quick registration, module 161) share: the person's Pessoas row is the
// module dataset's; the physical-person row, the employee's additional row,
// the general observation and the link row with the current client
// (Cli_Funcionarios) are detail datasets of the form on TDMFuncionarios,
// saved with the person in one server transaction. Opening mode (Modo): 0
// a new person, 1 an existing employee of the client (or one just stored),
// 2 a person already kept who becomes an employee of this client.
//
// The client context is the main window's (LbPesquisarPor: the client's id
// in its Tag, its name in its Hint); the employee context marker is the Tag
// of the field Funcionario of TDM1.CdsClientes (0 opened from the client
// record, 1 a client of the provider, 2 or 3 a partner's client).
//
// The link row is created at the first save in modes 0 and 2 (in mode 2 only
// when the person has none with this client). A row without a typed code
// takes the client's next code on the server, so two workstations never
// share one; the code box shows it after the save.

#include "core/UCadastro.h"

#include <QDate>

#include <functional>

class QLineEdit;

namespace vemo {

class ClientDataSet;
class DataSource;
class Field;

// A column of a row of the employee forms; an integer column (iPadrao when
// the dataset is closed, lacks it or holds NULL).
Field* fCampoDe(ClientDataSet* ds, const char* sCampo);
int fInteiroDe(const ClientDataSet* ds, const char* sCampo, int iPadrao = 0);

class TFrmCadFuncionarioBase : public TFrmCadastro {
    Q_OBJECT
public:
    ClientDataSet* CdsPess_Fisica;
    ClientDataSet* CdsFunc_Ad;
    ClientDataSet* CdsFunc_Obs;
    ClientDataSet* CdsCli_Funcionario; // the person's link row with the current client
    DataSource* DsPess_Fisica;
    DataSource* DsFunc_Ad;
    DataSource* DsFunc_Obs;
    DataSource* DsCli_Funcionario;
    QLineEdit* EdCod_Funcionario; // the employee code: digits only
    QLineEdit* EdIdade;           // years "/" months

    int Modo() const { return m_modo; }
    static int IDCliente();
    static QString NomeCliente();
    static int Marcador();

protected:
    TFrmCadFuncionarioBase(qint16 iModulo, QWidget* parent);

    // A detail dataset of the form on TDMFuncionarios. A saved employee's
    // rows change under the edit right of module 160; a row added takes the
    // person's id in its key.
    ClientDataSet* fDetalhe(const char* sNome, const char* sProvedor, const char* sChave);
    // A labelled data-aware control on one of the form's own rows.
    template <class W>
    W* CampoDe(DataSource* Fonte, const char* sRotulo, const QString& sTexto, const char* sNome, const char* sCampo,
               int iLinha, int iColuna, int iColunas = 1)
    {
        Rotulo(sRotulo, sTexto, iLinha, iColuna, iColunas);
        W* w = Controle<W>(sNome, iLinha, iColuna, iColunas);
        w->setDataSource(Fonte);
        w->setDataField(QString::fromLatin1(sCampo));
        return w;
    }
    // The person's id, -1 when it has none yet.
    int IDPessoa() const;
    // The age box from the birth date (the server's date).
    void pMostraIdade();
    QString IdadeMostrada() const { return m_idadeMostrada; }
    QString CPFMostrado() const { return m_cpfMostrado; }
    // The old number of a changed CPF, made principal again after the save
    // when one person alone still holds it.
    QString m_doctoAntigo;

    // Defaults of the form's own rows when they are created.
    virtual void pPadroesPess_Fisica(ClientDataSet* Cds) = 0;
    virtual void pPadroesFunc_Ad(ClientDataSet* Cds);
    // The link row's Status when it is created.
    virtual int fStatusNovoVinculo() const = 0;
    // The link row's columns the form decides (bond, charging, category).
    virtual void pCamposNovoVinculo(ClientDataSet*) {}
    // Fills the code box and the form's link controls from the link row.
    virtual void pVinculoMostrado();

    void pNovoRegistro() override;
    void pAntesConfirmar() override;
    // An observation never typed is not stored, whichever save comes first.
    void pAntesAplicar() override;
    void pRegistroMostrado() override;
    // The person's checks end here: the link row is created or brought up
    // to date (copies of the name and documents, a changed code).
    void pValidaRegistro() override;
    void pRegistroGravado() override;
    void pRegistroSalvo() override;
    void FormClose() override;

    // Opens a row of the form with its parameters; a new or found person
    // missing it gets one (pPadroes sets its defaults).
    void pAbreDetalhe(ClientDataSet* Cds, const QList<int>& lParametros,
                      const std::function<void(ClientDataSet*)>& pPadroes);
    // Reads the link row again and shows it.
    void pAbreVinculo();

private:
    void pCriaVinculo();
    void pAtualizaVinculo();

    int m_modo = 0;
    QString m_cpfMostrado;
    QString m_idadeMostrada;
    QString m_codigoMostrado;
    QDate m_hoje;
};

} // namespace vemo
