#pragma once
// TFrmTab_Precos: a price table (module 42) with its prices in the logged
// company, one list per kind of product ("Exames", "Produtos e Serviços",
// "Vacinas"). Products come in through the product search ("Adicionar »") or
// all at once on the server ("Todos »", at their price in table 1); rows
// added, edited or removed here are saved with the table by "Confirmar".

#include "core/UCadastro.h"

class QLabel;
class QTabWidget;

namespace vemo {

class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBMemo;

class TFrmTab_Precos : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmTab_Precos(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBDataPicker* DtpDta_Validade;
    DBMemo* DBMemoObs;
    DBCheckBox* DBCkbStatus;
    QTabWidget* PgcPrecos;

    // One list of the table: its tab, dataset, grid and links.
    struct Lista {
        QWidget* Pagina = nullptr;
        ClientDataSet* Cds = nullptr;
        DBGrid* Grid = nullptr;
        QLabel* LbAdicionar = nullptr;    // "Adicionar »"
        QLabel* LbAdicionarTodos = nullptr; // "Todos »"
        QLabel* LbRemover = nullptr;      // "« Remover"
        QLabel* LbRemoverTodos = nullptr; // "« Todos"
    };
    Lista Listas[3];

    // The links' actions on list iLista (0 exams, 1 products and services,
    // 2 vaccines).
    void LbAdicionarClick(int iLista);
    void LbAdicionarTodosClick(int iLista);
    void LbRemoverClick(int iLista);
    void LbRemoverTodosClick(int iLista);

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pRegistroGravado() override;

private:
    int IdTabela() const;
    int IdEmpresa() const;
    void pAbreLista(int iLista);
    void pHabLinks();
    void pDireitoAlterar();
    // The save question of "Todos »" and "« Todos": with the table or a list
    // changed, Yes saves them all; No ends the action, or goes on without
    // saving when bSegueSemSalvar.
    void pSalvaTudoAntes(bool bSegueSemSalvar);
    bool m_inserindo = false; // rows are added by the links only
};

} // namespace vemo
