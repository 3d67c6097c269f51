#pragma once
// The occupation of a natural person (ID_CBO of its physical-person row) on
// a record form: the code edit (mask "9999-99;0; "), the occupation's name
// beside it and the "Pesquisar" link. Leaving the code resolves it on the
// server with the typed code bound ("Código não encontrado. Favor digitar
// novamente!" when no occupation has it); an empty code clears the
// occupation; "Pesquisar" searches "CBO Classificação Brasileira de
// Ocupaçôes" by "Descrição".

#include "UCodigoCatalogo.h"

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QTabWidget;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBMemo;
class MaskEdit;

namespace clients {

class ControleCBO : public QObject {
    Q_OBJECT
public:
    // Linha: the physical-person row; fEdita puts it in edit (a person
    // without one gets it) and returns it.
    ControleCBO(MaskEdit* Codigo, QLabel* Nome, QLabel* Pesquisar, ClientDataSet* Linha,
                std::function<ClientDataSet*()> fEdita, QObject* parent);

    // Shows the code and name of the occupation the row holds.
    void pMostra();
    // Leaving the code.
    void pSai();
    void pPesquisa();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_nome;
    ClientDataSet* m_linha;
    std::function<ClientDataSet*()> m_edita;
    CodigoCatalogo m_codigo; // the code edit, resolved on the occupations' provider
};

// The page "Formação do Profissional" of a training professional: the CBO
// (wired to a ControleCBO on the physical-person row) and the background,
// formProf of the person's observation row (DsPess_Obs).
struct PaginaFormacao {
    QWidget* Pagina;
    MaskEdit* EdCod_CBO;
    QLabel* LbNom_Ocup;
    QLabel* LbPesquisarCBO;
    DBMemo* DBMemoformProf;
    ControleCBO* CBO;
};
PaginaFormacao fPaginaFormacao(QTabWidget* Abas, const char* sNome, DataSource* DsPess_Obs, ClientDataSet* Pess_Fisica,
                               std::function<ClientDataSet*()> fEdita, QObject* parent);

} // namespace clients
} // namespace vemo
