#pragma once
#include <memory>
#include <string>

class QWidget;

namespace Orvane {

class DeleteAction;

// A host top-level window. Deleting it runs its delete action (which deletes the dialog object
// behind it), then deletes its content.
class XMShell {
  public:
    virtual ~XMShell();
    void set_delete_action(DeleteAction* action);
    virtual QWidget* widget() const = 0;
    virtual const std::string& shell_name() const = 0;
    virtual void show() = 0;
    // Hides the window now and deletes the shell once control is back in the event loop, so
    // that a button of the window may ask for it from its own click handler.
    virtual void destroy() = 0;

  protected:
    // Runs the delete action once.
    void run_delete_action();

  private:
    std::unique_ptr<DeleteAction> delete_action_;
};

}  // namespace Orvane
